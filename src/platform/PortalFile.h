// Пигмик — the desktop portal's screenshot file, read without trusting what the answer names.
// The portal is another process on the session bus: its answer may name a FIFO, a device, a
// directory or a huge picture, and the program must neither hang nor stop answering the user.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

class QObject;

// The largest snapshot the portal may hand over: an 8K screen beside another 8K screen
// (16384 × 8192 device pixels, four bytes each).
inline constexpr qint64 kLargestSnapshotPixels = qint64(16384) * 8192;

// The local file a file: URI names, byte for byte as the file system spells it (a name need not
// be UTF-8); empty when the URI names no local file.
QByteArray LocalFileOfUri(const QString& uri);

// The picture in the file at `path` if the file is a regular one; a null picture for anything
// else (a FIFO, a device, a directory, a link to one of them, a missing or undecodable file, a
// picture larger than kLargestSnapshotPixels). Opening never blocks; decoding takes as long as
// the picture needs, so this belongs on a worker thread.
QImage ReadRegularImageFile(const QByteArray& path);

// ReadRegularImageFile on a worker thread; `done` is called with the picture on `context`'s
// thread, and not at all when `context` is destroyed first.
void ReadImageFileAside(const QByteArray& path, QObject* context, std::function<void(QImage)> done);

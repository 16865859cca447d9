// Пигмик — the clipboard's image as PNG, the form other programs ask for.
#pragma once

#include <QByteArray>
#include <QImage>

class QClipboard;

// The image as PNG, quickly rather than small; empty when the encoder fails. Takes as long as a
// large screen needs: for a worker thread.
QByteArray EncodedPng(const QImage& image);

// On a native Wayland session: encodes the image on a worker and then puts it on the clipboard
// as image/png, so that a clipboard manager asking at once is answered from the finished PNG
// (the toolkit would encode it in the middle of the event loop). The clipboard keeps what it
// holds until then, and keeps it for good if it changes hands meanwhile. False elsewhere, and
// nothing done.
bool PutImageOnceEncoded(QClipboard& clipboard, const QImage& image);

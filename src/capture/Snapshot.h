// Пигмик — one picture of the whole desktop, and where each screen lies in it.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <memory>

class SharedSegment;
class QScreen;

// One screen's part of a snapshot.
struct SnapshotScreen {
    QString name;    // the screen's name, to find its window again
    QRect geometry;  // the screen where the desktop had it, device-independent pixels
    QRect pixels;    // its part of the picture, in the picture's pixels
};

// The desktop's pixels, one picture pixel per device pixel where the window system says so,
// and each screen's rectangle in them. Screens keep their own scale: on an X server each
// screen's rectangle is its native one, whatever its device-pixel ratio.
struct Snapshot {
    QImage image;
    QList<SnapshotScreen> screens;
    // On X11, the memory the picture was grabbed into and that the server can draw from.
    std::shared_ptr<const SharedSegment> segment;

    Snapshot() = default;
    // A picture of the desktop as it is now, the screens laid over it as the desktop lays them
    // (on an X server at their native places; elsewhere scaled alike by the picture's ratio).
    Snapshot(QImage picture);  // NOLINT: a picture is a snapshot of the desktop as it stands

    bool isNull() const { return image.isNull() || image.size().isEmpty(); }
    // Whether the picture's pixels are still the memory the server shares.
    bool SharedWithServer() const;
    // The screen whose part holds a pixel; -1 when none does.
    int ScreenAt(QPoint pixel) const;
};

// The screens of the desktop as they are now, each at its native rectangle on an X server, or
// at its place scaled by `ratio` elsewhere; the list's rectangles start at (0, 0).
QList<SnapshotScreen> DesktopLayout(qreal ratio);

// The native rectangle of each screen, in device pixels: the X server's own where it says, else
// the screen's device-independent top-left (the toolkit keeps it native) and its size times its
// ratio. In the order of QGuiApplication::screens().
QList<QRect> NativeGeometries();
QRect NativeGeometry(const QScreen& screen);

// Пигмик — a picture of the whole screen, taken directly from the window system.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>
#include <functional>

class QWidget;

// Every monitor of the virtual desktop in one image, in device pixels, with the device-pixel
// ratio of the primary screen set on it. A null image when the window system gives no picture
// (for example a Wayland session that lets no client read the screen).
QImage GrabWholeScreen();

// Gets ready for the next GrabWholeScreen: called while the main window steps aside, so that
// the grab itself costs little more than a copy. Nothing to do where the grab cannot share
// memory with the window system.
void PrepareScreenGrab();

// Whether a picture's pixels are still the memory GrabWholeScreen shared with the window system.
bool SharedWithServer(const QImage& image);

// Shows a region (the widget's own pixels) of a picture from GrabWholeScreen on a native
// window, drawn by the window system from the memory the picture already shares with it, at
// the window's top-left corner; the region's part beside the picture in the colour given. False,
// with nothing drawn, when that cannot be done (a picture of another origin or since modified,
// another window system, a window of another depth).
bool ShowShared(QWidget& target, const QImage& image, const QRegion& region, QColor beside);

// One monitor's picture and where the monitor lies on the desktop (device-independent pixels).
struct MonitorPicture {
    QRect geometry;
    QImage picture;  // device pixels, with the monitor's ratio set
};

// The monitors' pictures put together where they lie on the desktop, at the given ratio. Black
// wherever no monitor is; null when there is no picture at all.
QImage ComposeDesktop(QRect desktop, qreal ratio, const QList<MonitorPicture>& monitors);

// Where a capture takes its snapshot from; tests put a synthetic picture or a failure here.
using SnapshotSource = std::function<QImage()>;

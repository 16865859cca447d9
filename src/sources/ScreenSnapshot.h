// Пигмик — a picture of the whole screen, taken directly from the window system.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <functional>

// Every monitor of the virtual desktop in one image, in device pixels, with the device-pixel
// ratio of the primary screen set on it. A null image when the window system gives no picture
// (for example a Wayland session that lets no client read the screen).
QImage GrabWholeScreen();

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

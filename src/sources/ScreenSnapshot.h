// Пигмик — a picture of the whole screen, taken directly from the window system.
#pragma once

#include <QImage>
#include <functional>

// Every monitor of the virtual desktop in one image, in device pixels, with the device-pixel
// ratio of the primary screen set on it. A null image when the window system gives no picture
// (for example a Wayland session that lets no client read the screen).
QImage GrabWholeScreen();

// Where a capture takes its snapshot from; tests put a synthetic picture or a failure here.
using SnapshotSource = std::function<QImage()>;

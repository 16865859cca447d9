// Пигмик — a picture of the whole desktop, taken directly from the X server.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>
#include <functional>

#include "Snapshot.h"

class QWidget;

// Every screen of the desktop in one picture, each at its native place in device pixels. A null
// snapshot when the window system gives no picture (a Wayland session lets no client read the
// screen).
Snapshot GrabWholeScreen();

// Gets ready for the next GrabWholeScreen: called while the main window steps aside, so that
// the grab itself costs little more than a copy. Nothing to do where the grab cannot share
// memory with the window system.
void PrepareScreenGrab();

// Whether ShowShared can draw this snapshot on the native window `target` (its depth is the
// screen's): decided before the window is shown, once.
bool CanShowShared(const QWidget& target, const Snapshot& snapshot);

// Shows a region (the widget's own pixels) of the snapshot on a native window, the picture's
// pixel `origin` at the window's top-left corner, one picture pixel per device pixel, drawn by
// the X server from the memory the picture already shares with it; the region's part beside
// the picture in the colour given.
void ShowShared(QWidget& target, const Snapshot& snapshot, QPoint origin, const QRegion& region,
                QColor beside);

// One screen's picture and its native rectangle.
struct MonitorPicture {
    QRect pixels;
    QImage picture;
};

// The screens' pictures put together where they lie, in native pixels. Black wherever no
// screen is; null when there is no picture at all.
QImage ComposeDesktop(const QList<MonitorPicture>& monitors);

// Where a capture takes its snapshot from; tests put a synthetic picture or a failure here.
using SnapshotSource = std::function<Snapshot()>;

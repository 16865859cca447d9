/*
 * Works out where each screen lies in the snapshot's device pixels: the X server's own sizes on
 * X11, Qt's scaled sizes elsewhere. DesktopLayout turns those rectangles into a layout whose
 * top-left is (0, 0), which Snapshot fills in from its picture and ScreenAt searches.
 */
#include "Snapshot.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "SharedSegment.h"
#include "WindowSystem.h"
#include "X11Display.h"

namespace {

// Only the size is scaled; the top-left stays in Qt's units. For example, 1280 x 720 at a ratio of
// 1.5 becomes 1920 x 1080.
QRect ScaledGeometry(const QScreen& screen) {
    const QRect g = screen.geometry();
    const qreal ratio = screen.devicePixelRatio();
    return QRect(g.topLeft(),
                 QSize(int(std::lround(g.width() * ratio)), int(std::lround(g.height() * ratio))));
}

}  // namespace

QList<QRect> NativeGeometries() {
    // Qt divides the native size and rounds: 1024 device pixels at 1.5 become 683, which is
    // 1024.5 again. The X server tells the size it has.
    const QList<QPair<QString, QRect>> monitors =
        ThisDesktop() == Desktop::X11 ? X11Monitors() : QList<QPair<QString, QRect>>();
    QList<QRect> geometries;
    for (const QScreen* screen : QGuiApplication::screens()) {
        QRect native = ScaledGeometry(*screen);
        // A screen with no matching monitor name keeps its scaled size. If several monitors share
        // a name, the last one wins.
        for (const auto& [name, rect] : monitors) {
            if (name == screen->name()) native = rect;
        }
        geometries.append(native);
    }
    return geometries;
}

QRect NativeGeometry(const QScreen& screen) {
    const int index = int(QGuiApplication::screens().indexOf(const_cast<QScreen*>(&screen)));
    const QList<QRect> all = NativeGeometries();
    // A screen missing from the list (index -1) falls back to its scaled size.
    return index >= 0 && index < all.size() ? all[index] : ScaledGeometry(screen);
}

QList<SnapshotScreen> DesktopLayout(qreal ratio) {
    QList<SnapshotScreen> layout;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return layout;
    const bool native = ThisDesktop() == Desktop::X11;
    const QList<QRect> geometries = native ? NativeGeometries() : QList<QRect>();
    QRect bounds;
    for (int i = 0; i < screens.size(); ++i) {
        const QScreen* screen = screens[i];
        QRect pixels;
        // On X11 the ratio is not used, since the server's rectangles are already in device
        // pixels.
        if (native) {
            pixels = geometries[i];
        } else {
            const QRect g = screen->geometry();
            pixels = QRectF(QPointF(g.topLeft()) * ratio, QSizeF(g.size()) * ratio).toRect();
        }
        bounds |= pixels;
        layout.append({screen->name(), screen->geometry(), pixels});
    }
    // Shifts every rectangle by the bounds' corner: screens at x = -1920 and x = 0 end up at 0 and
    // 1920.
    for (SnapshotScreen& s : layout) s.pixels.translate(-bounds.topLeft());
    return layout;
}

Snapshot::Snapshot(QImage picture) : image(std::move(picture)) {
    if (image.isNull()) return;
    screens = DesktopLayout(image.devicePixelRatio());
}

bool Snapshot::SharedWithServer() const {
    // This is false once the image's pixels are no longer the segment's own memory.
    return segment && !image.isNull() && image.constBits() == segment->Pixels();
}

int Snapshot::ScreenAt(QPoint pixel) const {
    for (int i = 0; i < screens.size(); ++i) {
        if (screens[i].pixels.contains(pixel)) return i;
    }
    // -1 when no screen contains the pixel; where screens overlap, the first one listed wins.
    return -1;
}

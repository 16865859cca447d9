#include "ScreenSnapshot.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "SharedSegment.h"
#include "X11Display.h"

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The desktop's rectangle on the root window, device pixels, and each screen's in it.
struct RootLayout {
    QRect device;
    QList<SnapshotScreen> screens;
};

RootLayout CurrentLayout() {
    RootLayout layout;
    layout.screens = DesktopLayout(1.0);
    for (const QRect& native : NativeGeometries()) layout.device |= native;
    return layout;
}

size_t BytesFor(QRect device) {
    return size_t(device.width()) * 4 * size_t(device.height());
}

// The segment made while the main window steps aside, for the grab that follows.
std::unique_ptr<SharedSegment> prepared;

// Where a grab of the root window can go through shared memory: the connection and the screen,
// or nothing (another machine, no MIT-SHM, Wayland, an unusual pixel layout).
std::pair<xcb_connection_t*, const xcb_screen_t*> SharedGrabTarget(QRect device) {
    xcb_connection_t* connection = X11Connection();
    if (!connection || device.isEmpty() || !ServerSharesMemory(connection)) return {};
    const xcb_screen_t* screen = X11RgbScreen(connection);
    if (!screen) return {};
    if (!QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels).contains(device)) return {};
    return {connection, screen};
}

xcb_shm_get_image_cookie_t GetRoot(xcb_connection_t* connection, const xcb_screen_t* screen,
                                   QRect r, const SharedSegment& segment) {
    return xcb_shm_get_image(connection, screen->root, r.x(), r.y(), r.width(), r.height(), ~0u,
                             XCB_IMAGE_FORMAT_Z_PIXMAP, segment.Id(), 0);
}

// The desktop read through shared memory straight into the buffer the picture then owns. A
// large screen through the socket costs a copy on each side and most of a second at
// 3840 x 2160; this way the server writes the pixels once. The segment stays known to the
// server while the picture lives, so that it can be shown from there too.
Snapshot GrabRootShared(const RootLayout& layout) {
    const QRect device = layout.device;
    const auto [connection, screen] = SharedGrabTarget(device);
    if (!connection) return {};
    std::unique_ptr<SharedSegment> segment = std::exchange(prepared, nullptr);
    if (segment && segment->Bytes() != BytesFor(device)) segment.reset();
    if (!segment) segment = SharedSegment::Make(connection, BytesFor(device));
    if (!segment) return {};
    ReplyPtr<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(
        connection, GetRoot(connection, screen, device, *segment), nullptr));
    if (!reply) return {};
    std::shared_ptr<const SharedSegment> shared(std::move(segment));
    Snapshot snapshot;
    // The picture keeps the segment alive: a copy on the clipboard outlives the capture.
    snapshot.image = QImage(
        shared->Pixels(), device.width(), device.height(), qsizetype(device.width()) * 4,
        QImage::Format_RGB32,
        [](void* keep) { delete static_cast<std::shared_ptr<const SharedSegment>*>(keep); },
        new std::shared_ptr<const SharedSegment>(shared));
    snapshot.segment = std::move(shared);
    snapshot.screens = layout.screens;
    return snapshot;
}

// Black wherever no screen is: the root there holds whatever was drawn last.
void BlackenGaps(Snapshot& snapshot) {
    QRegion gaps(snapshot.image.rect());
    for (const SnapshotScreen& s : snapshot.screens) gaps -= s.pixels;
    if (gaps.isEmpty()) return;
    // Painting into the shared memory keeps the picture shared: no copy is made.
    QPainter painter(&snapshot.image);
    for (const QRect& gap : gaps) painter.fillRect(gap, Qt::black);
}

}  // namespace

void PrepareScreenGrab() {
    const QRect device = CurrentLayout().device;
    const auto [connection, screen] = SharedGrabTarget(device);
    if (!connection) return;
    if (prepared && prepared->Bytes() == BytesFor(device)) return;
    prepared = SharedSegment::Make(connection, BytesFor(device));
    if (!prepared) return;
    // The server's side of the memory is mapped on its first write, one page at a time, which
    // takes longer than the copy itself. A picture taken now, overwritten by the real one
    // later, gets that done while the user is waiting anyway.
    xcb_discard_reply(connection, GetRoot(connection, screen, device, *prepared).sequence);
    xcb_flush(connection);
}

bool CanShowShared(const QWidget& target, const Snapshot& snapshot) {
    xcb_connection_t* connection = X11Connection();
    if (!snapshot.SharedWithServer() || !connection || !target.internalWinId()) return false;
    const xcb_screen_t* screen = X11RgbScreen(connection);
    if (!screen) return false;
    const auto window = static_cast<xcb_window_t>(target.internalWinId());
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return geometry && geometry->depth == screen->root_depth;
}

void ShowShared(QWidget& target, const Snapshot& snapshot, QPoint origin, const QRegion& region,
                QColor beside) {
    xcb_connection_t* connection = X11Connection();
    const xcb_screen_t* screen = X11RgbScreen(connection);
    if (!snapshot.SharedWithServer() || !screen || !target.internalWinId()) return;
    const auto window = static_cast<xcb_window_t>(target.internalWinId());
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    const uint32_t noExposures = 0;
    xcb_create_gc(connection, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    // The region is in the widget's pixels; the window and the picture are in device pixels.
    const qreal ratio = target.devicePixelRatioF();
    const QRect picture = snapshot.image.rect().translated(-origin);  // in the window
    std::vector<xcb_rectangle_t> fills;
    for (const QRect& r : region) {
        const QRect device =
            QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio).toAlignedRect();
        const QRect part = device & picture;
        if (!part.isEmpty()) {
            xcb_shm_put_image(connection, window, gc, snapshot.image.width(),
                              snapshot.image.height(), part.x() + origin.x(), part.y() + origin.y(),
                              part.width(), part.height(), part.x(), part.y(), screen->root_depth,
                              XCB_IMAGE_FORMAT_Z_PIXMAP, 0, snapshot.segment->Id(), 0);
        }
        for (const QRect& f : QRegion(device).subtracted(picture)) {
            fills.push_back({static_cast<int16_t>(f.x()), static_cast<int16_t>(f.y()),
                             static_cast<uint16_t>(f.width()), static_cast<uint16_t>(f.height())});
        }
    }
    if (!fills.empty()) {
        const uint32_t colour = beside.rgb() & 0xFFFFFF;  // the screen's own pixel layout
        xcb_change_gc(connection, gc, XCB_GC_FOREGROUND, &colour);
        xcb_poly_fill_rectangle(connection, window, gc, uint32_t(fills.size()), fills.data());
    }
    xcb_free_gc(connection, gc);
    xcb_flush(connection);
}

Snapshot GrabWholeScreen() {
    if (QGuiApplication::screens().isEmpty()) return {};
    const RootLayout layout = CurrentLayout();
    // The picture's own ratio is the primary screen's, as for a picture of one screen; the
    // screens' rectangles say where each is, whatever its scale.
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    Snapshot shared = GrabRootShared(layout);
    if (!shared.isNull()) {
        shared.image.setDevicePixelRatio(ratio);
        BlackenGaps(shared);
        return shared;
    }
    // The toolkit's own grab, a screen at a time, each in its device pixels.
    QList<MonitorPicture> monitors;
    const QList<QRect> natives = NativeGeometries();
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size() && i < natives.size(); ++i) {
        QImage picture = screens[i]->grabWindow(0).toImage();
        picture.setDevicePixelRatio(1.0);
        monitors.append({natives[i].translated(-layout.device.topLeft()), picture});
    }
    Snapshot snapshot;
    snapshot.image = ComposeDesktop(monitors);
    if (snapshot.image.isNull()) return {};
    snapshot.image.setDevicePixelRatio(ratio);
    snapshot.screens = layout.screens;
    return snapshot;
}

QImage ComposeDesktop(const QList<MonitorPicture>& monitors) {
    QRect bounds;
    for (const MonitorPicture& m : monitors) bounds |= m.pixels;
    if (bounds.isEmpty()) return {};
    QImage canvas(bounds.size() + QSize(bounds.x(), bounds.y()), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    bool any = false;
    QPainter painter(&canvas);
    for (const MonitorPicture& monitor : monitors) {
        if (monitor.picture.isNull()) continue;
        painter.setClipRect(monitor.pixels);  // a picture never spills onto a neighbour
        painter.drawImage(monitor.pixels.topLeft(), monitor.picture);
        any = true;
    }
    painter.end();
    return any ? canvas : QImage();
}

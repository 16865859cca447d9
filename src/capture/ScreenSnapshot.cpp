#include "ScreenSnapshot.h"

#include <sys/mman.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QMutex>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The X screen the program runs on, when it has the usual 32-bit true-colour pixels.
const xcb_screen_t* RgbScreen(xcb_connection_t* connection) {
    char* host = nullptr;
    int display = 0, number = 0;
    if (xcb_parse_display(nullptr, &host, &display, &number)) std::free(host);
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
        QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
        return nullptr;  // QImage's 32-bit pixels are in the machine's own byte order
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (; screens.rem && number > 0; --number) xcb_screen_next(&screens);
    if (!screens.rem) return nullptr;
    const xcb_screen_t* screen = screens.data;
    if (screen->root_depth != 24 && screen->root_depth != 32) return nullptr;
    bool fourBytes = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == screen->root_depth) {
            fourBytes = formats.data->bits_per_pixel == 32;
        }
    }
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t* v = visuals.data;
            if (v->visual_id == screen->root_visual) {
                return fourBytes && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 &&
                               v->blue_mask == 0xFF
                           ? screen
                           : nullptr;
            }
        }
    }
    return nullptr;
}

xcb_connection_t* X11Connection() {
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// A block of memory the program and the X server both see, big enough for one rectangle of
// the root window.
struct SharedSegment {
    xcb_shm_seg_t id = 0;
    void* pixels = nullptr;
    QRect device;  // the rectangle it was made for, in device pixels
};

// Pictures whose pixels are still in a segment the server knows, so that the server can show
// them without the program sending a single pixel.
struct KnownSegment {
    const uchar* pixels;
    xcb_shm_seg_t id;
};
QMutex knownLock;
std::vector<KnownSegment> known;

std::optional<SharedSegment> NewSegment(xcb_connection_t* connection, QRect device) {
    const size_t bytes = size_t(device.width()) * 4 * size_t(device.height());
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id == -1) return std::nullopt;
    void* pixels = shmat(id, nullptr, 0);
    if (pixels == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return std::nullopt;
    }
    // All pages at once, in one call, rather than one fault at a time as they are first touched.
    madvise(pixels, bytes, MADV_POPULATE_WRITE);
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    ReplyPtr<xcb_generic_error_t> refused(
        xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, id, false)));
    // Marked for removal now: the memory goes when both sides have let go of it.
    shmctl(id, IPC_RMID, nullptr);
    if (refused) {
        shmdt(pixels);
        return std::nullopt;
    }
    return SharedSegment{segment, pixels, device};
}

void Release(xcb_connection_t* connection, const SharedSegment& segment) {
    // At the program's end the connection may be gone; the server lets go of its side then.
    if (connection && !QCoreApplication::closingDown()) {
        xcb_shm_detach(connection, segment.id);
        xcb_flush(connection);
    }
    shmdt(segment.pixels);
}

// The segment made while the main window steps aside, for the grab that follows.
std::optional<SharedSegment> prepared;

xcb_shm_get_image_cookie_t GetRoot(xcb_connection_t* connection, const xcb_screen_t* screen,
                                   const SharedSegment& segment) {
    const QRect& r = segment.device;
    return xcb_shm_get_image(connection, screen->root, r.x(), r.y(), r.width(), r.height(), ~0u,
                             XCB_IMAGE_FORMAT_Z_PIXMAP, segment.id, 0);
}

// Where a grab of the root window can go through shared memory: the connection and the screen,
// or nothing (another machine, no MIT-SHM, Wayland, an unusual pixel layout).
std::pair<xcb_connection_t*, const xcb_screen_t*> SharedGrabTarget(QRect device) {
    xcb_connection_t* connection = X11Connection();
    if (!connection || device.isEmpty()) return {};
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    const xcb_screen_t* screen = RgbScreen(connection);
    if (!shm || !shm->present || !screen) return {};
    if (!QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels).contains(device)) return {};
    return {connection, screen};
}

// A rectangle of the root window in device pixels, read through shared memory straight into
// the buffer the image then owns. A large screen through the socket costs a copy on each side
// and most of a second at 3840 x 2160; this way the server writes the pixels once. The segment
// stays known to the server while the image lives, so that it can be shown from there too.
// Null when the server cannot share memory with the program.
QImage GrabRootShared(QRect device) {
    const auto [connection, screen] = SharedGrabTarget(device);
    if (!connection) return {};
    std::optional<SharedSegment> segment = std::exchange(prepared, std::nullopt);
    if (segment && segment->device != device) {
        Release(connection, *segment);
        segment.reset();
    }
    if (!segment) segment = NewSegment(connection, device);
    if (!segment) return {};
    ReplyPtr<xcb_shm_get_image_reply_t> reply(
        xcb_shm_get_image_reply(connection, GetRoot(connection, screen, *segment), nullptr));
    if (!reply) {
        Release(connection, *segment);
        return {};
    }
    {
        QMutexLocker lock(&knownLock);
        known.push_back({static_cast<const uchar*>(segment->pixels), segment->id});
    }
    auto* owned = new SharedSegment(*segment);
    return QImage(
        static_cast<uchar*>(segment->pixels), device.width(), device.height(),
        qsizetype(device.width()) * 4, QImage::Format_RGB32,
        [](void* memory) {
            auto* segment = static_cast<SharedSegment*>(memory);
            {
                QMutexLocker lock(&knownLock);
                std::erase_if(known, [segment](const KnownSegment& k) {
                    return k.pixels == segment->pixels;
                });
            }
            Release(X11Connection(), *segment);
            delete segment;
        },
        owned);
}

QRect DesktopInDevicePixels(const QScreen& primary) {
    const qreal ratio = primary.devicePixelRatio();
    const QRect desktop = primary.virtualGeometry();
    return QRect((QPointF(desktop.topLeft()) * ratio).toPoint(),
                 (QSizeF(desktop.size()) * ratio).toSize());
}

// The desktop straight from the root window: black wherever no monitor is.
QImage GrabDesktopShared(const QScreen& primary) {
    const qreal ratio = primary.devicePixelRatio();
    const auto toDevice = [ratio](QRect r) {
        return QRect((QPointF(r.topLeft()) * ratio).toPoint(), (QSizeF(r.size()) * ratio).toSize());
    };
    const QRect desktop = DesktopInDevicePixels(primary);
    QImage image = GrabRootShared(desktop);
    if (image.isNull()) return {};
    QRegion gaps(image.rect());
    for (const QScreen* screen : primary.virtualSiblings())
        gaps -= toDevice(screen->geometry()).translated(-desktop.topLeft());
    if (!gaps.isEmpty()) {
        QPainter painter(&image);
        for (const QRect& gap : gaps) painter.fillRect(gap, Qt::black);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

}  // namespace

void PrepareScreenGrab() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return;
    const QRect device = DesktopInDevicePixels(*primary);
    const auto [connection, screen] = SharedGrabTarget(device);
    if (!connection) return;
    if (prepared && prepared->device == device) return;
    if (prepared) Release(connection, *std::exchange(prepared, std::nullopt));
    prepared = NewSegment(connection, device);
    if (!prepared) return;
    // The server's side of the memory is mapped on its first write, one page at a time, which
    // takes longer than the copy itself. A picture taken now, overwritten by the real one
    // later, gets that done while the user is waiting anyway.
    xcb_discard_reply(connection, GetRoot(connection, screen, *prepared).sequence);
    xcb_flush(connection);
}

namespace {

xcb_shm_seg_t SegmentOf(const QImage& image) {
    QMutexLocker lock(&knownLock);
    for (const KnownSegment& k : known) {
        if (!image.isNull() && k.pixels == image.constBits()) return k.id;
    }
    return 0;
}

}  // namespace

bool SharedWithServer(const QImage& image) {
    return SegmentOf(image) != 0;
}

bool ShowShared(QWidget& target, const QImage& image, const QRegion& region, QColor beside) {
    const xcb_shm_seg_t segment = SegmentOf(image);
    xcb_connection_t* connection = X11Connection();
    if (!segment || !connection || !target.internalWinId()) return false;
    const xcb_screen_t* screen = RgbScreen(connection);
    if (!screen) return false;
    const auto window = static_cast<xcb_window_t>(target.internalWinId());
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry || geometry->depth != screen->root_depth) return false;
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    const uint32_t noExposures = 0;
    xcb_create_gc(connection, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    // The region is in the widget's pixels; the window and the picture are in device pixels.
    const qreal ratio = target.devicePixelRatioF();
    const QRect picture = image.rect();
    std::vector<xcb_rectangle_t> fills;
    for (const QRect& r : region) {
        const QRect device =
            QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio).toAlignedRect();
        const QRect part = device & picture;
        if (!part.isEmpty()) {
            xcb_shm_put_image(connection, window, gc, picture.width(), picture.height(), part.x(),
                              part.y(), part.width(), part.height(), part.x(), part.y(),
                              screen->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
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
    return true;
}

QImage GrabWholeScreen() {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return {};
    if (QImage shared = GrabDesktopShared(*primary); !shared.isNull()) return shared;
    const QList<QScreen*> screens = primary->virtualSiblings();
    if (screens.size() == 1) return primary->grabWindow(0).toImage();
    QList<MonitorPicture> monitors;
    for (QScreen* screen : screens)
        monitors.append({screen->geometry(), screen->grabWindow(0).toImage()});
    return ComposeDesktop(primary->virtualGeometry(), primary->devicePixelRatio(), monitors);
}

QImage ComposeDesktop(QRect desktop, qreal ratio, const QList<MonitorPicture>& monitors) {
    QImage canvas((QSizeF(desktop.size()) * ratio).toSize(), QImage::Format_RGB32);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::black);
    bool any = false;
    QPainter painter(&canvas);
    for (const MonitorPicture& monitor : monitors) {
        if (monitor.picture.isNull()) continue;
        const QRect place = monitor.geometry.translated(-desktop.topLeft());
        painter.setClipRect(place);  // a picture never spills onto a neighbour
        painter.drawImage(place.topLeft(), monitor.picture);
        any = true;
    }
    painter.end();
    return any ? canvas : QImage();
}

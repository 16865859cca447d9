#include "ScreenSnapshot.h"

#include <sys/mman.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <memory>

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

// A rectangle of the root window in device pixels, read through shared memory straight into
// the buffer the image then owns. A large screen through the socket costs a copy on each side
// and most of a second at 3840 x 2160; this way the server writes the pixels once. Null when
// the server cannot share memory with the program (another machine, no MIT-SHM, Wayland).
QImage GrabRootShared(QRect device) {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || device.isEmpty()) return {};
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    const xcb_screen_t* screen = RgbScreen(connection);
    if (!shm || !shm->present || !screen) return {};
    if (!QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels).contains(device)) return {};

    const qsizetype bytesPerLine = qsizetype(device.width()) * 4;
    const int id = shmget(IPC_PRIVATE, size_t(bytesPerLine) * device.height(), IPC_CREAT | 0600);
    if (id == -1) return {};
    void* pixels = shmat(id, nullptr, 0);
    if (pixels == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return {};
    }
    // All pages at once, in one call, rather than one fault at a time as they are first touched.
    madvise(pixels, size_t(bytesPerLine) * device.height(), MADV_POPULATE_WRITE);
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    ReplyPtr<xcb_generic_error_t> refused(
        xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, id, false)));
    // Marked for removal now: the memory goes when both sides have let go of it.
    shmctl(id, IPC_RMID, nullptr);
    if (refused) {
        shmdt(pixels);
        return {};
    }
    ReplyPtr<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(
        connection,
        xcb_shm_get_image(connection, screen->root, device.x(), device.y(), device.width(),
                          device.height(), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0),
        nullptr));
    xcb_shm_detach(connection, segment);
    xcb_flush(connection);
    if (!reply) {
        shmdt(pixels);
        return {};
    }
    return QImage(
        static_cast<uchar*>(pixels), device.width(), device.height(), bytesPerLine,
        QImage::Format_RGB32, [](void* memory) { shmdt(memory); }, pixels);
}

// The desktop straight from the root window: black wherever no monitor is.
QImage GrabDesktopShared(const QScreen& primary) {
    const qreal ratio = primary.devicePixelRatio();
    const auto toDevice = [ratio](QRect r) {
        return QRect((QPointF(r.topLeft()) * ratio).toPoint(), (QSizeF(r.size()) * ratio).toSize());
    };
    const QRect desktop = toDevice(primary.virtualGeometry());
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

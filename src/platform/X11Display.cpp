/*
 * Asks the X server, over the toolkit's own xcb connection, what the toolkit rounds or hides:
 * whether the program's screen uses the 32-bit RGB layout, where the pointer is in a window's
 * device pixels, moving the pointer, and the RandR monitors with their names. ProgramScreen picks
 * the screen from Xlib's default screen number, and every function returns empty, null or false
 * when there is no X11 connection. Each server reply is held in a ReplyPtr, so it is freed with
 * free() when it goes out of scope.
 */
#include "X11Display.h"

#include <xcb/randr.h>

#include <QGuiApplication>
#include <QSysInfo>
#include <cstdlib>
#include <memory>

// Returns 0 when the display is null, so the first screen is used.
int XlibDefaultScreen(void* display);  // XlibScreen.cpp

namespace {

// xcb replies are allocated with malloc and belong to the caller, so they are released with
// std::free.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

const xcb_screen_t* ProgramScreen(xcb_connection_t* connection) {
    // The screen of the display the toolkit opened, which need not be the one $DISPLAY names
    // now.
    int number = 0;
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11) number = XlibDefaultScreen(x11->display());
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps `number` screens along the roots list; for example, number 1 with two screens gives
    // the second. A number past the end exhausts rem and yields null.
    for (; screens.rem && number > 0; --number) xcb_screen_next(&screens);
    return screens.rem ? screens.data : nullptr;
}

}  // namespace

xcb_connection_t* X11Connection() {
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

const xcb_screen_t* X11RgbScreen(xcb_connection_t* connection) {
    if (!connection) return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Both the server's image byte order and the machine's must be little-endian, or the bytes of
    // a pixel would be read reversed.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
        QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
        return nullptr;  // QImage's 32-bit pixels are in the machine's own byte order
    }
    const xcb_screen_t* screen = ProgramScreen(connection);
    if (!screen || (screen->root_depth != 24 && screen->root_depth != 32)) return nullptr;
    bool fourBytes = false;
    // The format matching the root depth decides the pixel size; if none matches, fourBytes stays
    // false and the result is null.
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
            // Only the root visual counts, and its masks must be exactly the x8r8g8b8 layout.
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

std::optional<QPoint> X11PointerIn(unsigned long window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window);
    ReplyPtr<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, id), nullptr));
    // When the pointer is on another screen, win_x and win_y carry no position relative to this
    // window.
    if (!reply || !reply->same_screen) return std::nullopt;
    return QPoint(reply->win_x, reply->win_y);
}

bool X11WarpPointer(unsigned long window, QPoint device) {
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window) return false;
    // A source window of NONE makes the warp unconditional, and the destination is relative to
    // `window`.
    xcb_warp_pointer(connection, XCB_NONE, static_cast<xcb_window_t>(window), 0, 0, 0, 0,
                     static_cast<int16_t>(device.x()), static_cast<int16_t>(device.y()));
    // Flushes so the warp goes out at once, not with whatever request comes next.
    xcb_flush(connection);
    return true;
}

QList<QPair<QString, QRect>> X11Monitors() {
    QList<QPair<QString, QRect>> found;
    xcb_connection_t* connection = X11Connection();
    const xcb_screen_t* screen = connection ? ProgramScreen(connection) : nullptr;
    if (!screen) return found;
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!randr || !randr->present) return found;
    ReplyPtr<xcb_randr_get_monitors_reply_t> monitors(xcb_randr_get_monitors_reply(
        connection, xcb_randr_get_monitors(connection, screen->root, true), nullptr));
    if (!monitors) return found;
    // All the names asked at once: one round trip, not one a monitor.
    QList<QPair<xcb_get_atom_name_cookie_t, QRect>> asked;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* m = it.data;
        asked.append(
            {xcb_get_atom_name(connection, m->name), QRect(m->x, m->y, m->width, m->height)});
    }
    for (const auto& [cookie, rect] : asked) {
        ReplyPtr<xcb_get_atom_name_reply_t> atom(
            xcb_get_atom_name_reply(connection, cookie, nullptr));
        // A name that cannot be fetched drops its monitor, so the list may be shorter than the
        // server's.
        if (!atom) continue;
        found.append({QString::fromLatin1(xcb_get_atom_name_name(atom.get()),
                                          xcb_get_atom_name_name_length(atom.get())),
                      rect});
    }
    return found;
}

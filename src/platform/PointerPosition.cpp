/*
 * Asks the X server itself where the pointer is over a window's native id, giving window-relative
 * coordinates or nothing.
 */
#include "PointerPosition.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>

std::optional<QPoint> PointerInWindow(const QWidget& window) {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // No X11 connection, or no native window yet, means no answer.
    if (!x11 || !x11->connection() || !window.internalWinId()) return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, id), nullptr);
    if (!reply) return std::nullopt;
    std::optional<QPoint> position;
    // A pointer on another screen gives no usable window coordinates, so the result stays empty.
    if (reply->same_screen) position = QPoint(reply->win_x, reply->win_y);
    std::free(reply);
    return position;
}

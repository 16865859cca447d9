// Пигмик — the few things the program asks of an X server directly, where the toolkit rounds or
// hides them: the connection, the pixel layout of the screen, the pointer in device pixels.
#pragma once

#include <xcb/xcb.h>

#include <QList>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

// The toolkit's own connection; null on every other window system.
xcb_connection_t* X11Connection();

// The X screen the program runs on, when its pixels are the usual 32-bit true colour that
// QImage's RGB32 reads as is; null otherwise (another depth, another byte order).
const xcb_screen_t* X11RgbScreen(xcb_connection_t* connection);

// The pointer relative to a native window, in its device pixels: exact where the toolkit's
// positions are rounded to whole device-independent pixels. Empty off X11 or on another X
// screen.
std::optional<QPoint> X11PointerIn(unsigned long window);

// Puts the pointer on a device pixel of a native window. False off X11.
bool X11WarpPointer(unsigned long window, QPoint device);

// The X server's monitors by name (the toolkit names its screens after them), each where the
// server puts it in device pixels of the root window: exact, where the toolkit's
// device-independent geometry rounds. Empty when the server has no monitors to tell.
QList<QPair<QString, QRect>> X11Monitors();

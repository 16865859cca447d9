// Пигмик — what the desktop lets a program do with its windows and the screen.
#pragma once

class QWidget;

// Which desktop the program is on: the rest of the program asks here and nowhere else.
enum class Desktop {
    X11,       // an X server: the screen may be read and windows placed
    Xwayland,  // an X11 client of a Wayland session: a grab gives black
    Wayland,   // a native Wayland client: the portal reads the screen, the compositor places
    Other,     // no real screen (the offscreen platform of the tests)
};
Desktop ThisDesktop();

// Whether the desktop is a Wayland session, where no client may read the screen: the native
// wayland platform, or a session that says so (an X11 client under Xwayland gets a black grab
// that cannot be told from a black screen).
bool WaylandSession();

// Whether the window system ignores where the program puts its top-level windows (native
// Wayland): the compositor moves and resizes them, asked by a press.
bool CannotPlaceWindows();

// On a Wayland session, makes `window` a transient of `owner` once the owner is on screen, so
// that a tiling compositor floats it above the owner instead of tiling it.
void FloatAbove(QWidget& window, QWidget& owner);

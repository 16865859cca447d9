// Xlib's macros clash with the toolkit's headers, so the one question asked of Xlib is asked
// in a file of its own.
#include <X11/Xlib.h>

int XlibDefaultScreen(void* display) {
    return display ? DefaultScreen(static_cast<Display*>(display)) : 0;
}

// Takes an X11 selection (CLIPBOARD unless named) and then never answers a request for it, as a
// hung program does. Prints "owner" once it holds the selection; runs until killed.
#include <X11/Xlib.h>

#include <cstdio>

int main(int argc, char* argv[]) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const Atom selection = XInternAtom(display, argc > 1 ? argv[1] : "CLIPBOARD", False);
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, selection, window, CurrentTime);
    if (XGetSelectionOwner(display, selection) != window) return 1;
    std::printf("owner\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);  // every SelectionRequest goes unanswered
    }
}

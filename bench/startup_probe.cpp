// Starts a program and measures how long it takes to put its windows on an X display.
//
//   startup_probe WINDOWS COMMAND [ARGUMENT...]
//
// Prints one line: "MAPPED_MS UP_MS PEAK_KB".
//   MAPPED_MS  from the launch until WINDOWS top-level windows of the program (by _NET_WM_PID)
//              are mapped and viewable;
//   UP_MS      until each of them has also been drawn on: mapping alone shows nothing, the
//              program's first frame comes after it;
//   PEAK_KB    the program's peak resident memory (VmHWM) at that moment.
// Then the program is ended (SIGTERM, and SIGKILL if it does not go).
//
// Needs a display without a window manager (the top-level windows are the root's children) and
// the DAMAGE extension, which reports every drawing on the screen. The probe waits on the X
// connection for events and wakes at least every 2 ms to check on the program, so it takes next
// to nothing from the program measured.
//
// With STARTUP_PROBE_SHOT=FILE.ppm it also writes what the screen shows at the moment the
// windows count as up.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start, Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - start).count();
}

struct TopLevel {
    int x = 0, y = 0, width = 0, height = 0;  // outer edges, border included
    bool mapped = false;
    bool drawn = false;  // drawn on since it was last mapped
    Clock::time_point mappedAt, drawnAt;
};

long WindowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1) {
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) XFree(data);
    return pid;
}

bool Viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

void SaveScreen(Display* display, const char* path) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image =
        XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return;
    if (std::FILE* file = std::fopen(path, "wb")) {
        std::fprintf(file, "P6\n%d %d\n255\n", image->width, image->height);
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                              static_cast<unsigned char>(pixel >> 8),
                                              static_cast<unsigned char>(pixel)};
                std::fwrite(rgb, 1, 3, file);
            }
        }
        std::fclose(file);
    }
    XDestroyImage(image);
}

long PeakKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

bool Exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

void End(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (Exited(pid)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_probe WINDOWS COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const int wanted = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_probe: cannot open display %s\n", XDisplayName(nullptr));
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "startup_probe: the display has no DAMAGE extension\n");
        return 1;
    }
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Window root = DefaultRootWindow(display);
    // Every top-level window created, moved, mapped or unmapped, and every drawing anywhere.
    XSelectInput(display, root, SubstructureNotifyMask);
    XDamageCreate(display, root, XDamageReportRawRectangles);
    XSync(display, True);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    std::map<Window, TopLevel> windows;
    std::map<Window, long> owners;  // _NET_WM_PID, read once a window is mapped
    const auto owner = [&](Window w) {
        auto it = owners.find(w);
        if (it == owners.end()) it = owners.emplace(w, WindowPid(display, w, pidAtom)).first;
        return it->second;
    };
    constexpr auto kTimeout = std::chrono::seconds(20);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const Clock::time_point now = Clock::now();
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                const XCreateWindowEvent& e = event.xcreatewindow;
                TopLevel& w = windows[e.window];
                w.x = e.x;
                w.y = e.y;
                w.width = e.width + 2 * e.border_width;
                w.height = e.height + 2 * e.border_width;
            } else if (event.type == ConfigureNotify && windows.count(event.xconfigure.window)) {
                const XConfigureEvent& e = event.xconfigure;
                TopLevel& w = windows[e.window];
                w.x = e.x;
                w.y = e.y;
                w.width = e.width + 2 * e.border_width;
                w.height = e.height + 2 * e.border_width;
            } else if (event.type == MapNotify && windows.count(event.xmap.window)) {
                TopLevel& w = windows[event.xmap.window];
                w.mapped = true;
                w.drawn = false;
                w.mappedAt = now;
            } else if (event.type == UnmapNotify && windows.count(event.xunmap.window)) {
                windows[event.xunmap.window].mapped = false;
            } else if (event.type == DestroyNotify) {
                windows.erase(event.xdestroywindow.window);
                owners.erase(event.xdestroywindow.window);
            } else if (event.type == damageEvent + XDamageNotify) {
                const XRectangle& r = reinterpret_cast<XDamageNotifyEvent&>(event).area;
                for (auto& [id, w] : windows) {
                    if (w.mapped && !w.drawn && r.x < w.x + w.width && w.x < r.x + r.width &&
                        r.y < w.y + w.height && w.y < r.y + r.height) {
                        w.drawn = true;
                        w.drawnAt = now;
                    }
                }
            }
        }

        int mapped = 0, drawn = 0;
        Clock::time_point lastMapped = start, lastDrawn = start;
        for (const auto& [id, w] : windows) {
            if (!w.mapped || owner(id) != pid || !Viewable(display, id)) continue;
            ++mapped;
            lastMapped = std::max(lastMapped, w.mappedAt);
            if (w.drawn) {
                ++drawn;
                lastDrawn = std::max(lastDrawn, w.drawnAt);
            }
        }
        if (mapped >= wanted && drawn >= wanted) {
            if (const char* shot = std::getenv("STARTUP_PROBE_SHOT")) SaveScreen(display, shot);
            const long peak = PeakKb(pid);
            End(pid);
            std::printf("%.1f %.1f %ld\n", MsSince(start, lastMapped), MsSince(start, lastDrawn),
                        peak);
            return 0;
        }
        if (Exited(pid) || Clock::now() - start > kTimeout) {
            std::fprintf(stderr, "startup_probe: %s put up %d of %d windows (%d drawn)\n", argv[2],
                         mapped, wanted, drawn);
            End(pid);
            return 1;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 2);
    }
}

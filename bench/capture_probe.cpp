// Times one screen capture of Пигмик on an X display, as a user and a clipboard manager see it.
//
//   capture_probe [--png] [--since FILE] COMMAND [ARGUMENT...]
//
// Paints the root window with noise (the worst case for the PNG encoder), starts the program,
// waits for its main window, then clicks "Захват" and watches the display:
//   LATENCY_MS  from the click until the capture window is mapped and wholly drawn (the
//               program's own 500 ms hide timer included);
//   PEAK_MB     the program's peak resident memory (VmHWM) over the capture, above its resident
//               memory just before the click;
//   AFTER_MB    its resident memory a second after the pick, above the same baseline;
//   PICK_MS     from a press on the capture window, made as soon as it is drawn, until the main
//               window is mapped again: how long the program took to answer the user;
//   PNG_MS      with --png only: from the moment the program took the clipboard until the
//               image/png it was asked for at once (as clipboard managers do) had all arrived;
//   PNG_MB      the size of that PNG.
// Prints "LATENCY_MS PEAK_MB AFTER_MB PICK_MS PNG_MS PNG_MB" (the last two 0 without --png),
// then ends the program. With --since FILE, LATENCY_MS counts instead from the moment FILE
// names (nanoseconds of the monotonic clock, as the stand-in portal writes when it answers).
//
// Needs a display without a window manager and the DAMAGE, XFIXES and XTEST extensions.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Fractional milliseconds from start to t; negative if t comes before start.
double MsSince(Clock::time_point start, Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - start).count();
}

// Scans /proc/PID/status for the line that begins with field, colon included, and parses the
// number after it: "VmHWM:   123456 kB" gives 123456, since strtol skips the spaces and stops at "
// kB". Returns -1 if the field is missing or the file cannot be read because the process is gone.
long StatusKb(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0) {
            return std::strtol(line.c_str() + length, nullptr, 10);
        }
    }
    return -1;
}

// Asks politely first, polling every 10 ms for about two seconds (200 tries), then kills outright.
// The final blocking waitpid reaps the child in either case.
void End(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Reads the window's UTF-8 _NET_WM_NAME, up to 256 32-bit units (1024 bytes). Returns an empty
// string when the property is missing or has another format. The main loop matches titles exactly
// against this.
std::string WindowName(Display* display, Window window) {
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, name, 0, 256, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 8) {
        text.assign(reinterpret_cast<char*>(data), count);
    }
    if (data) XFree(data);
    return text;
}

// Random pixels over the whole root: nothing compresses, as on a busy photographic desktop.
void PaintNoise(Display* display) {
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    const Pixmap pixmap =
        XCreatePixmap(display, root, width, height, DefaultDepth(display, screen));
    const GC gc = XCreateGC(display, pixmap, 0, nullptr);
    // The screen goes up in bands of 64 rows, so the buffer holds width × 64 pixels rather than
    // the whole screen.
    constexpr int kBand = 64;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * kBand);
    // A fixed nonzero seed for the xorshift steps below gives the same noise on every run.
    // Xorshift never leaves a nonzero state.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int top = 0; top < height; top += kBand) {
        for (uint32_t& p : pixels) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            // Only the low 24 bits are kept, one random byte per colour channel.
            p = static_cast<uint32_t>(state) & 0xFFFFFF;
        }
        const int rows = std::min(kBand, height - top);
        XImage* image =
            XCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                         ZPixmap, 0, reinterpret_cast<char*>(pixels.data()), width, rows, 32, 0);
        XPutImage(display, pixmap, gc, image, 0, 0, 0, top, width, rows);
        image->data = nullptr;  // ours, not Xlib's to free
        XDestroyImage(image);
    }
    // As the root's background, the noise is redrawn by the server wherever a window unmaps. The
    // server keeps the pixmap's contents, so freeing our handle below does not clear it.
    XSetWindowBackgroundPixmap(display, root, pixmap);
    XClearWindow(display, root);
    XFreeGC(display, gc);
    XFreePixmap(display, pixmap);
    XSync(display, False);
}

// Moves the pointer to root coordinates on the current screen (-1), then presses and releases
// button 1. XSync sends the requests before the caller's timing continues.
void Click(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

// One child of the root. place comes from CreateNotify and ConfigureNotify and excludes the
// border.
struct TopLevel {
    XRectangle place{};
    bool mapped = false;
    // A sum of clipped damage rectangles. A pixel drawn twice counts twice, so the sum can reach
    // or pass the window's area before every pixel has been drawn.
    long drawnArea = 0;  // drawn on since it was last mapped
    std::string name;
};

}  // namespace

int main(int argc, char* argv[]) {
    // --png is recognised only as the first argument, and --since FILE only right after it.
    // Everything left over is the command to run.
    int first = 1;
    const bool png = argc > 1 && std::strcmp(argv[1], "--png") == 0;
    if (png) ++first;
    const char* since = nullptr;
    if (argc > first + 1 && std::strcmp(argv[first], "--since") == 0) {
        since = argv[first + 1];
        first += 2;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: capture_probe [--png] [--since FILE] COMMAND [ARGUMENT...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "capture_probe: cannot open display %s\n", XDisplayName(nullptr));
        return 1;
    }
    // error is only a scratch output and is overwritten by each query.
    int damageEvent = 0, fixesEvent = 0, error = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &error) ||
        !XFixesQueryExtension(display, &fixesEvent, &error) ||
        !XTestQueryExtension(display, &error, &error, &major, &minor)) {
        std::fprintf(stderr, "capture_probe: the display lacks DAMAGE, XFIXES or XTEST\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom pngAtom = XInternAtom(display, "image/png", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    const Atom property = XInternAtom(display, "CAPTURE_PROBE", False);
    // An unmapped 1 × 1 window receives the converted clipboard data. Its PropertyChangeMask
    // delivers the chunks of an INCR transfer.
    const Window requestor = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, requestor, PropertyChangeMask);
    // The noise is painted before root events and damage are selected, so its drawing is neither
    // reported nor counted against any window.
    PaintNoise(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // Raw rectangles report every drawing separately, which the accumulated drawnArea needs.
    XDamageCreate(display, root, XDamageReportRawRectangles);
    XFixesSelectSelectionInput(display, root, clipboard, XFixesSetSelectionOwnerNotifyMask);
    // Discards whatever events arrived during set-up, so the loop starts from a clean queue.
    XSync(display, True);

    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[first], argv + first);
        // If exec fails the child exits with 127. The main loop sees that exit and reports the
        // stage it was stuck at.
        _exit(127);
    }

    std::map<Window, TopLevel> windows;
    // The stages run in order. Starting waits for the main window and clicks "Захват". Capturing
    // waits until the capture window is fully drawn and presses on it. Picking waits for the main
    // window to map again. Settling waits before reading memory.
    enum Stage { kStarting, kCapturing, kPicking, kSettling } stage = kStarting;
    Clock::time_point mainUp, clicked, drawn, picked, back, owned, pngDone;
    // Without --png, pngComplete starts true, so settling never waits for a transfer.
    bool pngAsked = false, pngIncr = false, pngComplete = !png;
    size_t pngBytes = 0;
    bool pngValid = false;
    long baselineKb = 0;
    const Clock::time_point start = Clock::now();
    // Returns the first mapped top-level whose title equals name, in window-id order, or null.
    const auto find = [&](const char* name) -> TopLevel* {
        for (auto& [id, w] : windows) {
            if (w.mapped && w.name == name) return &w;
        }
        return nullptr;
    };
    // Reads and deletes the reply property. In an INCR transfer, deleting the property tells the
    // owner to send the next chunk. Returns the bytes taken from this chunk.
    const auto readChunk = [&] {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, requestor, property, 0, 0x7FFFFFF, True, AnyPropertyType, &type,
                           &format, &count, &after, &data);
        // Format-32 data arrives as an array of C longs, hence sizeof(long) per item rather than
        // 4.
        size_t bytes = count * (format == 32 ? sizeof(long) : format / 8);
        // An INCR reply only announces the size. Its bytes are not image data, and the chunks
        // follow as PropertyNewValue events.
        if (type == incr) {
            pngIncr = true;
            bytes = 0;
        } else {
            // The PNG signature is checked only on the first piece of data, before any bytes have
            // been counted.
            if (pngBytes == 0 && bytes >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
                pngValid = true;
            }
            pngBytes += bytes;
        }
        if (data) XFree(data);
        return bytes;
    };

    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const Clock::time_point now = Clock::now();
            // With no window manager, the root's direct children are the top-level windows, so
            // only those are tracked.
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                const XCreateWindowEvent& e = event.xcreatewindow;
                windows[e.window].place = {static_cast<short>(e.x), static_cast<short>(e.y),
                                           static_cast<unsigned short>(e.width),
                                           static_cast<unsigned short>(e.height)};
            } else if (event.type == ConfigureNotify && windows.count(event.xconfigure.window)) {
                const XConfigureEvent& e = event.xconfigure;
                windows[e.window].place = {static_cast<short>(e.x), static_cast<short>(e.y),
                                           static_cast<unsigned short>(e.width),
                                           static_cast<unsigned short>(e.height)};
            } else if (event.type == MapNotify && windows.count(event.xmap.window)) {
                TopLevel& w = windows[event.xmap.window];
                w.mapped = true;
                // drawnArea restarts at every map, so drawing done before an earlier unmap does
                // not count.
                w.drawnArea = 0;
                w.name = WindowName(display, event.xmap.window);
                // The main window returning during Picking marks the end of the pick.
                if (stage == kPicking && w.name == "Пигмик ver. 5.1") {
                    back = now;
                    stage = kSettling;
                }
            } else if (event.type == UnmapNotify && windows.count(event.xunmap.window)) {
                windows[event.xunmap.window].mapped = false;
            } else if (event.type == DestroyNotify) {
                windows.erase(event.xdestroywindow.window);
            } else if (event.type == damageEvent + XDamageNotify) {
                const XRectangle& r = reinterpret_cast<XDamageNotifyEvent&>(event).area;
                for (auto& [id, w] : windows) {
                    if (!w.mapped) continue;
                    // Clips the damage rectangle to the window. Damage of 100 × 50 at (0,0) over a
                    // window at (40,20) gives x 40..100 and y 20..50, adding 60 × 30 = 1800.
                    const int left = std::max<int>(r.x, w.place.x);
                    const int right = std::min<int>(r.x + r.width, w.place.x + w.place.width);
                    const int top = std::max<int>(r.y, w.place.y);
                    const int bottom = std::min<int>(r.y + r.height, w.place.y + w.place.height);
                    if (left < right && top < bottom)
                        w.drawnArea += long(right - left) * (bottom - top);
                }
            } else if (event.type == fixesEvent + XFixesSelectionNotify) {
                // The first change of clipboard owner during Capturing triggers an immediate
                // request for image/png.
                if (stage == kCapturing && png && !pngAsked) {
                    owned = now;
                    pngAsked = true;
                    XConvertSelection(display, clipboard, pngAtom, property, requestor,
                                      CurrentTime);
                    XFlush(display);
                }
            } else if (event.type == SelectionNotify && pngAsked) {
                // A None property means the owner refused the conversion.
                if (event.xselection.property == None) {
                    std::fprintf(stderr, "capture_probe: the program refused image/png\n");
                    End(pid);
                    return 1;
                }
                // This first reply holds either all the data or the INCR marker.
                readChunk();
                if (!pngIncr) {
                    pngComplete = true;
                    pngDone = now;
                }
            } else if (event.type == PropertyNotify && pngIncr && !pngComplete &&
                       event.xproperty.atom == property &&
                       event.xproperty.state == PropertyNewValue) {
                // An empty chunk ends an INCR transfer.
                if (readChunk() == 0) {
                    pngComplete = true;
                    pngDone = now;
                }
            }
        }

        const Clock::time_point now = Clock::now();
        if (stage == kStarting) {
            // The click waits until the main window has been drawn on and then 700 ms more. The
            // resident memory read just before it is the baseline.
            if (TopLevel* main = find("Пигмик ver. 5.1"); main && main->drawnArea > 0) {
                if (mainUp == Clock::time_point()) mainUp = now;
                if (now - mainUp > std::chrono::milliseconds(700)) {
                    baselineKb = StatusKb(pid, "VmRSS:");
                    // "Захват" lies at 177, 200 in the window, 80 x 22.
                    clicked = Clock::now();
                    // The click aims at the centre of the button: 177 + 80/2 = 217 and 200 + 22/2
                    // = 211, relative to the window.
                    Click(display, main->place.x + 217, main->place.y + 211);
                    stage = kCapturing;
                }
            }
        } else if (stage == kCapturing) {
            TopLevel* form2 = find("Захват цвета с экрана");
            // Counts as wholly drawn once the damage sum reaches width × height.
            if (form2 && form2->drawnArea >= long(form2->place.width) * form2->place.height) {
                drawn = now;
                // The pick time starts just before the press at the centre of the capture window.
                picked = Clock::now();
                Click(display, form2->place.x + form2->place.width / 2,
                      form2->place.y + form2->place.height / 2);
                stage = kPicking;
            }
        } else if (stage == kSettling && pngComplete &&
                   now - std::max(back, pngDone) > std::chrono::seconds(1)) {
            // VmHWM is the peak over the whole process life. Subtracting the pre-click RSS leaves
            // what the capture added on top.
            const long peakKb = StatusKb(pid, "VmHWM:");
            const long afterKb = StatusKb(pid, "VmRSS:");
            End(pid);
            if (png && !pngValid) {
                std::fprintf(stderr, "capture_probe: the clipboard's image/png is no PNG\n");
                return 1;
            }
            if (since) {
                std::ifstream file(since);
                long long ns = 0;
                if (!(file >> ns)) {
                    std::fprintf(stderr, "capture_probe: no time in %s\n", since);
                    return 1;
                }
                // The file's nanoseconds are taken as a steady_clock point, so the writer must
                // count on the same monotonic clock.
                clicked = Clock::time_point(std::chrono::nanoseconds(ns));
            }
            // Kilobytes become megabytes via 1024, and PNG bytes via 1048576.
            std::printf("%.1f %.1f %.1f %.1f %.1f %.1f\n", MsSince(clicked, drawn),
                        (peakKb - baselineKb) / 1024.0, (afterKb - baselineKb) / 1024.0,
                        MsSince(picked, back), png ? MsSince(owned, pngDone) : 0.0,
                        pngBytes / 1048576.0);
            return 0;
        }
        int status = 0;
        // Either an early exit of the program or two minutes without finishing ends the probe with
        // the stage number.
        if (waitpid(pid, &status, WNOHANG) == pid || now - start > std::chrono::seconds(120)) {
            std::fprintf(stderr, "capture_probe: stuck at stage %d\n", stage);
            if (waitpid(pid, &status, WNOHANG) != pid) End(pid);
            return 1;
        }
        // Waits at most 2 ms for X traffic. The stage checks above then run again even when no
        // events come.
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 2);
    }
}

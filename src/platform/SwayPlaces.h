// Пигмик — where sway has put this program's floating windows, and moving them: through sway's
// own IPC socket (SWAYSOCK), the one way sway gives a program to place its windows on native
// Wayland, or to put an X11 client's window on another screen. Everywhere else these do nothing.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace sway_places {

// Whether the program runs natively under sway with its IPC socket at hand.
bool Available();

// The outer rectangle (frame included, in the desktop's coordinates) of this process's floating
// window with that title, once sway shows it; and the rectangle of the output it lies on.
struct Placed {
    long long id = 0;
    QRect rect;
    QRect output;
};
std::optional<Placed> FloatingWindow(const QString& title);

// Moves a floating window's frame to `topLeft`.
bool Move(long long id, QPoint topLeft);

// Where a window of `size` goes beside `owner` on `output` without covering it: below, else
// above, else right, else left; nothing when it fits nowhere.
std::optional<QPoint> Beside(QRect owner, QSize size, QRect output);

// Once sway shows `window` (just shown), moves its frame to `topLeft`.
void PutBack(QWidget& window, QPoint topLeft);

// Once sway shows both (`window` just shown), moves `window` beside `owner`, clear of it.
void PlaceBeside(QWidget& window, QWidget& owner);

// sway opens an X11 client's window (Xwayland) on the focused output, wherever it asks to be:
// once sway shows `window`, moves it to the output at `output` (in the desktop's coordinates)
// and makes it full screen there. Does nothing elsewhere: a native client's request for full
// screen names its output.
void FillOutput(QWidget& window, QRect output);

}  // namespace sway_places

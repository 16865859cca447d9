// Пигмик — the main window steps aside for a capture and comes back where it was.
#pragma once

#include <functional>

class QWidget;

// Takes `window` off the screen before the screen is photographed. Where the window system keeps
// a window's place only while it stays mapped (GNOME and Plasma on native Wayland, which place a
// window anew each time it is shown), it is minimised instead of hidden.
void StepAside(QWidget& window);

// Brings `window` back after a capture, where it was, and runs `then` once it is back (at once,
// unless the window was minimised). `activate` gives it the keyboard as well; a minimised window
// always asks for it, since that is how a Wayland client is allowed to restore it. The window
// that took the last press must stay on screen until `then`: the compositor lets a window be
// activated only on the word of the window the user last pressed.
void ComeBack(QWidget& window, bool activate, std::function<void()> then = {});

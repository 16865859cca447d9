// Пигмик — where the pointer is, in device pixels, asked of the window system itself.
#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>

// The pointer's position relative to a top-level window, in that window's device pixels.
// Empty where the window system cannot say (every platform but X11).
std::optional<QPoint> PointerInWindow(const QWidget& window);

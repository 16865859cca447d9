// Пигмик — the twip arithmetic of moving and resizing the preview window.
//
// Positions are kept in twips (15 to a pixel) and computed in 32-bit integers, so screens and
// screen arrangements wider than 2184 pixels neither wrap nor overflow.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <cstdint>

// A press position inside a field, in pixels, as twips: times 15, to the nearest, halves to even.
QPoint PressTwips(QPointF pixels);

// The window's new Left and Top while moving: 15 × the cursor's pixel position minus the press
// offset. Saturates instead of wrapping.
QPoint MoveTarget(QPoint cursorPixels, QPoint press);

// Where a resize puts things, all in twips: the grip's place inside the window, and the sizes of
// the window and of the sample.
struct ResizeLayout {
    QPoint grip;
    QSize window;
    QSize sample;
};

// The grip follows the cursor, measured from the window's Left and Top at the press, and never
// goes left of or above the window's corner: the window is never smaller than 165 × 165 twips.
ResizeLayout ResizeTarget(QPoint cursorPixels, QPoint press, QPoint pressWindowTopLeft);

inline constexpr int kGripSide = 165;        // the window's size beyond the grip's place
inline constexpr int kSampleOverhang = 180;  // the sample's size beyond the grip's place

// A rectangle in twips as device-independent pixels. The edges are rounded, not the sizes, so
// edges that meet in twips meet in pixels too.
QRect PixelRect(const QRect& twips);

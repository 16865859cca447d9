/*
 * Converts between pixels and twips for dragging the preview window. It turns press offsets into
 * twips, turns the cursor into a window position or a resize layout, and turns twip rectangles
 * back into pixel rectangles. Sums are taken in 64 bits and clamped to the 32-bit range.
 */
#include "PreviewGeometry.h"

#include <algorithm>
#include <limits>

#include "Controls.h"
#include "ReadNumber.h"

namespace {

// Clamps to the int32 range rather than wrapping.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t ScreenTwips(int cursorPixels, int press) {
    // A cursor at 100 pixels with a press offset of 300 twips gives 1500 − 300 = 1200.
    return Saturate(std::int64_t{kTwipsPerPixel} * cursorPixels - press);
}

int EdgePixels(std::int64_t twips) {
    return ToInt32(static_cast<double>(twips) / kTwipsPerPixel);
}

}  // namespace

QPoint PressTwips(QPointF pixels) {
    return {ToInt32(pixels.x() * kTwipsPerPixel), ToInt32(pixels.y() * kTwipsPerPixel)};
}

QPoint MoveTarget(QPoint cursorPixels, QPoint press) {
    return {ScreenTwips(cursorPixels.x(), press.x()), ScreenTwips(cursorPixels.y(), press.y())};
}

ResizeLayout ResizeTarget(QPoint cursorPixels, QPoint press, QPoint pressWindowTopLeft) {
    const QPoint target = MoveTarget(cursorPixels, press);
    // Measured from the window's corner at the press: a target of 3000 with the window at 2000
    // puts the grip at 1000.
    const std::int64_t x = std::int64_t{target.x()} - pressWindowTopLeft.x();
    const std::int64_t y = std::int64_t{target.y()} - pressWindowTopLeft.y();
    // The sizes add 180 to the grip's place, so the place stops that much short of the limit.
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max() - kSampleOverhang;
    // A cursor left of or above the window clamps to 0, which gives a grip at 0, a window of 165
    // and a sample of 180.
    const int gripX = static_cast<int>(std::clamp<std::int64_t>(x, 0, kLargest));
    const int gripY = static_cast<int>(std::clamp<std::int64_t>(y, 0, kLargest));
    return {{gripX, gripY},
            {gripX + kGripSide, gripY + kGripSide},
            {gripX + kSampleOverhang, gripY + kSampleOverhang}};
}

QRect PixelRect(const QRect& twips) {
    const std::int64_t left = twips.x();
    const std::int64_t top = twips.y();
    const int x = EdgePixels(left);
    const int y = EdgePixels(top);
    // Width and height come from rounded edges. A rectangle from 7 to 22 twips has edges 7/15 ≈
    // 0.47 → 0 and 22/15 ≈ 1.47 → 1, so it is 1 pixel wide.
    return {x, y, EdgePixels(left + twips.width()) - x, EdgePixels(top + twips.height()) - y};
}

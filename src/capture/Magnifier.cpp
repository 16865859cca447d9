#include "Magnifier.h"

#include <QPainter>
#include <QWindow>
#include <algorithm>

#include "Controls.h"
#include "Form2.h"

namespace {

constexpr int kSide = (2 * Magnifier::kReach + 1) * Magnifier::kZoom;
constexpr int kLabelHeight = 18;

}  // namespace

Magnifier::Magnifier(CaptureScreen& window) : QWidget(&window), window_(window) {
    setObjectName(QStringLiteral("Magnifier"));
    setAccessibleName(QStringLiteral("Лупа"));
    setAttribute(Qt::WA_TransparentForMouseEvents);  // a press always lands on the snapshot
    setAttribute(Qt::WA_OpaquePaintEvent);           // every pixel of the lens is drawn
    setFocusPolicy(Qt::NoFocus);
    // Above a snapshot that has a window of its own, only a window of its own is seen.
    if (window_.Picture1->testAttribute(Qt::WA_NativeWindow)) setAttribute(Qt::WA_NativeWindow);
    resize(kSide + 2, kSide + 2 + kLabelHeight);
    hide();
}

void Magnifier::MoveTo(QPoint pixel) {
    window_.Lead().MoveTo(pixel);
}

void Magnifier::ShowAt(QPoint pixel) {
    pixel_ = pixel;
    const SnapshotPicture& picture = *window_.Picture1;
    // Beside the hot spot, below and to the right unless the screen's edge is there.
    const QPointF spot = picture.mapTo(&window_, picture.WidgetPosition(pixel));
    const QSize room = window_.size();
    int x = static_cast<int>(spot.x()) + kGap;
    int y = static_cast<int>(spot.y()) + kGap;
    if (x + width() > room.width()) x = static_cast<int>(spot.x()) - kGap - width();
    if (y + height() > room.height()) y = static_cast<int>(spot.y()) - kGap - height();
    move(std::max(0, x), std::max(0, y));
    if (!isVisible()) show();
    // The pointer over the lens must reach the snapshot below, where the lens is a window of
    // its own too: the window system is told to let input through.
    if (QWindow* own = windowHandle(); own && !(own->flags() & Qt::WindowTransparentForInput))
        own->setFlag(Qt::WindowTransparentForInput, true);
    raise();
    update();
    setAccessibleDescription(QStringLiteral("Точка %1, %2: %3")
                                 .arg(pixel.x())
                                 .arg(pixel.y())
                                 .arg(HexText(picture.ColorOf(pixel))));
}

void Magnifier::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const SnapshotPicture& picture = *window_.Picture1;
    // Only the few pixels round the hot spot are read, each as a press there would read it:
    // pixels no screen shows come out as the window's own background, as the picture does.
    QImage crop(2 * kReach + 1, 2 * kReach + 1, QImage::Format_RGB32);
    for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
            crop.setPixel(dx + kReach, dy + kReach,
                          ToQColor(picture.ColorOf(pixel_ + QPoint(dx, dy))).rgb());
        }
    }
    painter.drawImage(QRect(1, 1, kSide, kSide), crop);  // no smoothing: square pixels
    // The pixel under the hot spot: a dark and a light outline round it.
    const QRect centre(1 + kReach * kZoom, 1 + kReach * kZoom, kZoom, kZoom);
    painter.setPen(Qt::black);
    painter.drawRect(centre.adjusted(-2, -2, 1, 1));
    painter.setPen(Qt::white);
    painter.drawRect(centre.adjusted(-1, -1, 0, 0));
    const QRect label(0, kSide + 2, width(), kLabelHeight);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, HexText(picture.ColorOf(pixel_)));
}

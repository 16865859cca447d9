#include "Magnifier.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Accessible.h"
#include "Form2.h"
#include "Speech.h"

namespace {

constexpr int kSide = (2 * Magnifier::kReach + 1) * Magnifier::kZoom;
constexpr int kLabelHeight = 18;

QString Hex(ColorValue value) {
    return QString::fromStdString(HexPart(GetRed(value)) + HexPart(GetGreen(value)) +
                                  HexPart(GetBlue(value)));
}

}  // namespace

Magnifier::Magnifier(Form2& form2) : QWidget(&form2), form2_(form2) {
    setObjectName(QStringLiteral("Magnifier"));
    setAccessibleName(QStringLiteral("Лупа"));
    setAttribute(Qt::WA_TransparentForMouseEvents);  // a press always lands on the snapshot
    setAttribute(Qt::WA_OpaquePaintEvent);           // every pixel of the lens is drawn
    setFocusPolicy(Qt::NoFocus);
    // Above a snapshot that has a window of its own, only a window of its own is seen.
    if (form2_.Picture1->testAttribute(Qt::WA_NativeWindow)) setAttribute(Qt::WA_NativeWindow);
    resize(kSide + 2, kSide + 2 + kLabelHeight);
    SetAccessibleRole(&form2_, QAccessible::Window);
    form2_.setAccessibleDescription(
        QStringLiteral("Стрелки — сдвинуть указатель на точку, с Shift — на десять точек; "
                       "Пробел или Enter — взять цвет под указателем; Escape — отмена"));
    form2_.Picture1->setMouseTracking(true);
    form2_.Picture1->installEventFilter(this);
    form2_.installEventFilter(this);
}

qreal Magnifier::Ratio() const {
    const QImage& image = form2_.Picture1->Image();
    return image.isNull() ? 1.0 : image.devicePixelRatio();
}

QPointF Magnifier::WidgetPosition(QPoint pixel) const {
    // The centre of the device pixel, so that rounding never lands on its neighbour.
    return (QPointF(pixel) + QPointF(0.5, 0.5)) / Ratio();
}

void Magnifier::MoveTo(QPoint pixel) {
    const QSize image = form2_.Picture1->Image().size();
    pixel = QPoint(std::clamp(pixel.x(), 0, std::max(0, image.width() - 1)),
                   std::clamp(pixel.y(), 0, std::max(0, image.height() - 1)));
    Follow(pixel);
    const QPointF at = WidgetPosition(pixel);
    warpedTo_ = QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    QCursor::setPos(form2_.Picture1->mapToGlobal(warpedTo_));
}

void Magnifier::Pick() {
    emit form2_.Picture1->MouseDown(WidgetPosition(pixel_));  // the road of a press
}

void Magnifier::Follow(QPoint pixel) {
    pixel_ = pixel;
    // Beside the hot spot, below and to the right unless the screen's edge is there.
    const QPointF spot = WidgetPosition(pixel);
    const QSize room = form2_.size();
    int x = static_cast<int>(spot.x()) + kGap;
    int y = static_cast<int>(spot.y()) + kGap;
    if (x + width() > room.width()) x = static_cast<int>(spot.x()) - kGap - width();
    if (y + height() > room.height()) y = static_cast<int>(spot.y()) - kGap - height();
    move(std::max(0, x), std::max(0, y));
    if (!isVisible()) show();
    update();
    setAccessibleDescription(QStringLiteral("Точка %1, %2: %3")
                                 .arg(pixel.x())
                                 .arg(pixel.y())
                                 .arg(Hex(form2_.Picture1->ColorAt(spot))));
}

bool Magnifier::eventFilter(QObject* watched, QEvent* event) {
    // The window's own teardown sends other events through here; the window is half gone then.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::Show && type != QEvent::KeyPress) return false;
    if (watched != &form2_) {
        if (type == QEvent::MouseMove) {
            const QPointF pos = static_cast<QMouseEvent*>(event)->position();
            // The pointer arriving where the keys sent it keeps the keys' exact pixel.
            if (pos.toPoint() != warpedTo_) {
                warpedTo_ = {-1, -1};
                Follow(form2_.Picture1->ImagePixelAt(pos));
            }
        }
        return false;
    }
    switch (event->type()) {
        case QEvent::Show:
            warpedTo_ = {-1, -1};
            Follow(form2_.Picture1->ImagePixelAt(form2_.Picture1->mapFromGlobal(QCursor::pos())));
            form2_.setFocus(Qt::ActiveWindowFocusReason);
            return false;
        case QEvent::KeyPress: {
            const auto& key = *static_cast<QKeyEvent*>(event);
            if (IsPickKey(key)) {
                if (!key.isAutoRepeat()) Pick();
                return true;
            }
            const QPoint step = ArrowStep(key);
            if (step.isNull()) return false;  // Escape and the rest: the window's own
            MoveTo(pixel_ + step);
            Say(PlaceWords(pixel_, form2_.Picture1->ColorAt(WidgetPosition(pixel_))));
            return true;
        }
        default:
            return false;
    }
}

void Magnifier::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // Only the few pixels round the hot spot are copied; pixels off the snapshot show as the
    // window's own background, as the picture does.
    const QRect around(pixel_ - QPoint(kReach, kReach), QSize(2 * kReach + 1, 2 * kReach + 1));
    QImage crop(around.size(), QImage::Format_RGB32);
    crop.fill(form2_.Picture1->palette().color(form2_.Picture1->backgroundRole()));
    const QImage& image = form2_.Picture1->Image();
    const QRect inside = around.intersected(image.rect());
    if (!inside.isEmpty()) {
        QPainter copy(&crop);
        QImage part = image.copy(inside);
        part.setDevicePixelRatio(1.0);
        copy.drawImage(inside.topLeft() - around.topLeft(), part);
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
    painter.drawText(label, Qt::AlignCenter, Hex(form2_.Picture1->ColorAt(WidgetPosition(pixel_))));
}

#include "Controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <cmath>

QRect TwipsRect(int left, int top, int width, int height) {
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
            height / kTwipsPerPixel};
}

QColor ToQColor(ColorValue value) { return {GetRed(value), GetGreen(value), GetBlue(value)}; }

ColorValue FromQColor(const QColor& color) {
    return ComposeColor(color.red(), color.green(), color.blue());
}

Slider::Slider(int minimum, int maximum, QWidget* parent) : QSlider(Qt::Vertical, parent) {
    setRange(minimum, maximum);
    setSingleStep(1);
    setPageStep(5);
    setTickPosition(QSlider::NoTicks);
    // Minimum at the top; Up, Page Up and Home then move the thumb up as well.
    setInvertedAppearance(true);
    setInvertedControls(true);
    setFocusPolicy(Qt::StrongFocus);
    // Every user move (keys, wheel, channel click, drag) goes through an action that adjusts the
    // slider position and then sets the value; a value written from code comes without one. An
    // action that leaves the value where it is raises nothing.
    connect(this, &QAbstractSlider::actionTriggered, this,
            [this] { userMove_ = sliderPosition() != value(); });
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        if (!userMove_) return;
        userMove_ = false;
        emit Scroll();
    });
}

void Slider::SetValue(int value) {
    const QSignalBlocker blocker(this);
    setValue(value);
}

void Slider::mousePressEvent(QMouseEvent* event) {
    emit MouseDown();
    QSlider::mousePressEvent(event);
}

void Slider::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    emit MouseUp();
}

void Slider::focusInEvent(QFocusEvent* event) {
    QSlider::focusInEvent(event);
    emit GotFocus();
}

void Slider::focusOutEvent(QFocusEvent* event) {
    QSlider::focusOutEvent(event);
    emit LostFocus();
}

// The wheel steps only a slider that has the keyboard focus, as the keys do, so a handler that
// prepares on GotFocus has always run before the wheel's first Scroll. A slider under the
// pointer takes the focus first; in a window that cannot take it, the wheel does nothing.
void Slider::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QSlider::wheelEvent(event);
}

TextField::TextField(QWidget* parent) : QLineEdit(parent) { setAlignment(Qt::AlignCenter); }

void TextField::SetText(const QString& text) {
    const QSignalBlocker blocker(this);
    setText(text);
}

void TextField::SetBackColor(ColorValue color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(color));
    setPalette(p);
}

void TextField::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (!event->isAutoRepeat()) emit KeyUp(event->key());
}

void TextField::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    emit DblClick();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint())) emit Click();
}

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAutoFillBackground(true);
}

void PictureBox::SetImage(QImage image) {
    image_ = std::move(image);
    update();
}

QPoint PictureBox::ImagePixelAt(QPointF widgetPos) const {
    // Image pixels are drawn one per device-independent pixel, so the logical position is the
    // pixel even on a screen with a device-pixel ratio above 1.
    const QPointF inside = widgetPos - contentsRect().topLeft();
    const QPoint pixel(static_cast<int>(std::floor(inside.x())),
                       static_cast<int>(std::floor(inside.y())));
    if (!contentsRect().contains(widgetPos.toPoint()) || !image_.rect().contains(pixel)) {
        return {-1, -1};
    }
    return pixel;
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    painter.drawImage(contentsRect().topLeft(), image_);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event->button(), ImagePixelAt(event->position()));
    QFrame::mousePressEvent(event);
}

QCursor HandCursor() { return QCursor(QPixmap(QStringLiteral(":/cursor-hand.png")), 6, 0); }

QCursor CrossCursor() { return QCursor(QPixmap(QStringLiteral(":/cursor-cross.png")), 15, 15); }

/*
 * Paints a group box from a stored picture of itself when it stands on a plain window background
 * at a whole-number screen density, and the ordinary way otherwise. paintEvent collects everything
 * that shapes the look into a Look, compares it with drawn_ through Same, and calls Draw only when
 * something differs; the picture is then copied in at the widget's corner. Presses and moves reach
 * QGroupBox only when the box is checkable.
 */
#include "FrameBox.h"

#include <QMouseEvent>
#include <QStylePainter>
#include <cmath>

#include "ProgramStyle.h"

FrameBox::FrameBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

void FrameBox::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    const QColor background = PlainWindowBackground(*this);
    // On a fractional density the picture's pixels would not fall on the screen's.
    if (!background.isValid() || ratio != std::floor(ratio)) {
        QGroupBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);  // as QGroupBox paints, with its render hints
    Look look;
    initStyleOption(&look.option);
    look.font = font();
    look.background = background;
    look.style = style();
    look.ratio = ratio;
    look.format = PaintTargetFormat(painter);
    look.hints = painter.renderHints();
    // The picture is drawn on the first paint, when it is still null, and again whenever any part
    // of the look differs; Draw stores the look in drawn_ for the next comparison.
    if (picture_.isNull() || !Same(look, drawn_)) Draw(look);
    painter.drawImage(QPoint(0, 0), picture_);
}

void FrameBox::mousePressEvent(QMouseEvent* event) {
    if (isCheckable()) {
        QGroupBox::mousePressEvent(event);
    } else {
        // An ignored mouse event goes on to the parent widget, so the frame's own hit testing
        // never runs.
        event->ignore();
    }
}

void FrameBox::mouseMoveEvent(QMouseEvent* event) {
    if (isCheckable()) {
        QGroupBox::mouseMoveEvent(event);
    } else {
        event->ignore();
    }
}

// What QGroupBox::paintEvent does, into the picture.
void FrameBox::Draw(const Look& look) {
    // Sized in device pixels: a 200 by 100 rect at ratio 2 gives a 400 by 200 image. The ratio set
    // on it lets the style draw in widget coordinates, and the fill gives the ground the window
    // would have.
    picture_ = QImage(look.option.rect.size() * look.ratio, look.format);
    picture_.setDevicePixelRatio(look.ratio);
    picture_.fill(look.background);
    QPainter painter(&picture_);
    painter.setPen(palette().color(foregroundRole()));
    painter.setBackground(palette().brush(backgroundRole()));
    painter.setFont(look.font);
    painter.setLayoutDirection(layoutDirection());
    painter.setRenderHints(look.hints);
    look.style->drawComplexControl(QStyle::CC_GroupBox, &look.option, &painter, this);
    drawn_ = look;
}

bool FrameBox::Same(const Look& a, const Look& b) {
    const QStyleOptionGroupBox& x = a.option;
    const QStyleOptionGroupBox& y = b.option;
    // isCopyOf is a quick check for a shared palette; two separate palettes still count as the
    // same when their contents are equal.
    return x.state == y.state && x.direction == y.direction && x.rect == y.rect &&
           (x.palette.isCopyOf(y.palette) || x.palette == y.palette) &&
           x.fontMetrics == y.fontMetrics && x.text == y.text &&
           x.textAlignment == y.textAlignment && x.textColor == y.textColor &&
           x.features == y.features && x.subControls == y.subControls &&
           x.activeSubControls == y.activeSubControls && x.lineWidth == y.lineWidth &&
           x.midLineWidth == y.midLineWidth && a.font == b.font && a.background == b.background &&
           a.style == b.style && a.ratio == b.ratio && a.format == b.format && a.hints == b.hints;
}

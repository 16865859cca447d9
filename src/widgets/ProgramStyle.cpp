/*
 * Draws text-field panels with Fusion once into a picture and copies that picture on later paints,
 * keeping up to kKeptPanels pictures with the most recently used first. drawPrimitive sends framed
 * PE_PanelLineEdit requests to DrawKeptPanel, which returns false, and so falls back to ordinary
 * drawing, whenever a copy might differ from drawing in place. PlainWindowBackground decides
 * whether a widget stands on one opaque colour, and PaintTargetFormat picks the pixel format of
 * the picture; FrameBox uses both as well.
 */
#include "ProgramStyle.h"

#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleFactory>
#include <cmath>

namespace {

// When the list is full, the last and least recently used picture is dropped to make room for a
// new one.
constexpr std::size_t kKeptPanels = 16;

// Position is part of rect, but both options are compared at the origin, so same-sized fields in
// the same state share one picture.
bool SameFrame(const QStyleOptionFrame& x, const QStyleOptionFrame& y) {
    return x.state == y.state && x.direction == y.direction && x.rect == y.rect &&
           x.lineWidth == y.lineWidth && x.midLineWidth == y.midLineWidth &&
           x.features == y.features && x.frameShape == y.frameShape &&
           (x.palette.isCopyOf(y.palette) || x.palette == y.palette);
}

}  // namespace

// A widget's backing store or any other device that is not a QImage is taken as RGB32.
QImage::Format PaintTargetFormat(const QPainter& painter) {
    const QPaintDevice* target =
        painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (target && target->devType() == QInternal::Image) {
        return static_cast<const QImage*>(target)->format();
    }
    return QImage::Format_RGB32;
}

QColor PlainWindowBackground(const QWidget& widget) {
    const QWidget* parent = widget.parentWidget();
    // Only a direct child of a window that is not itself a window and does not fill its own
    // background qualifies.
    if (!parent || !parent->isWindow() || widget.isWindow() || widget.autoFillBackground()) {
        return {};
    }
    for (const Qt::WidgetAttribute a : {Qt::WA_StyledBackground, Qt::WA_TranslucentBackground,
                                        Qt::WA_NoSystemBackground, Qt::WA_StyleSheet}) {
        if (parent->testAttribute(a) || widget.testAttribute(a)) return {};
    }
    if (parent->autoFillBackground() && parent->backgroundRole() != QPalette::Window) return {};
    const QBrush brush = parent->palette().brush(QPalette::Window);
    if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255) return {};
    // A sibling below it would show through where the widget does not cover its ground.
    for (const QObject* child : parent->children()) {
        if (child == &widget) break;
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling && !sibling->isWindow() && sibling->isVisible() &&
            sibling->geometry().intersects(widget.geometry())) {
            return {};
        }
    }
    return brush.color();
}

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void UseProgramStyle() {
    QApplication::setStyle(new ProgramStyle);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    if (element == PE_PanelLineEdit && widget && painter) {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (frame && frame->lineWidth > 0 && DrawKeptPanel(*frame, painter, *widget)) return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool ProgramStyle::DrawKeptPanel(const QStyleOptionFrame& option, QPainter* painter,
                                 const QWidget& widget) const {
    // Only a plain copy onto whole device pixels gives the same pixels as drawing in place.
    const qreal ratio = painter->device()->devicePixelRatio();
    // A ratio of 1.5, a scaled painter, partial opacity or another composition mode all fall back,
    // as does a rect that does not cover the whole widget.
    if (ratio != std::floor(ratio) || painter->transform().type() > QTransform::TxTranslate ||
        painter->opacity() != 1.0 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        option.rect != widget.rect()) {
        return false;
    }
    const QColor background = PlainWindowBackground(widget);
    if (!background.isValid()) return false;

    Panel wanted;
    wanted.option = option;
    wanted.option.rect.moveTopLeft({0, 0});
    wanted.background = background;
    wanted.ratio = ratio;
    wanted.format = PaintTargetFormat(*painter);
    wanted.hints = painter->renderHints();

    auto kept = panels_.begin();
    for (; kept != panels_.end(); ++kept) {
        if (SameFrame(kept->option, wanted.option) && kept->background == wanted.background &&
            kept->ratio == wanted.ratio && kept->format == wanted.format &&
            kept->hints == wanted.hints) {
            break;
        }
    }
    if (kept == panels_.end()) {
        // Drawn with the caller's pen, brush, font and direction through the base class's
        // drawPrimitive, so this override is not entered again.
        wanted.picture = QImage(wanted.option.rect.size() * ratio, wanted.format);
        wanted.picture.setDevicePixelRatio(ratio);
        wanted.picture.fill(background);
        QPainter p(&wanted.picture);
        p.setPen(painter->pen());
        p.setBrush(painter->brush());
        p.setFont(painter->font());
        p.setLayoutDirection(painter->layoutDirection());
        p.setRenderHints(wanted.hints);
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, &wanted.option, &p, &widget);
        p.end();
        if (panels_.size() == kKeptPanels) panels_.pop_back();
        panels_.insert(panels_.begin(), std::move(wanted));
    } else if (kept != panels_.begin()) {
        // Moves the found entry to the front and shifts the ones before it back by one: A B C with
        // C found becomes C A B.
        std::rotate(panels_.begin(), kept, kept + 1);
    }
    // The front entry is now either the newly drawn picture or the one found.
    painter->drawImage(option.rect.topLeft(), panels_.front().picture);
    return true;
}

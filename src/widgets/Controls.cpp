#include "Controls.h"

#include "Clipboard.h"
#include "ColorForms.h"
#include "Speech.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

QRect TwipsRect(int left, int top, int width, int height) {
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
            height / kTwipsPerPixel};
}

QColor ToQColor(ColorValue value) {
    return {GetRed(value), GetGreen(value), GetBlue(value)};
}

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
    // The style sets the thumb at the pointer on a middle press; the classic trackbar ignores
    // that button, and no Scroll would tell the handlers that the value moved.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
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

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
}

void TextField::SetText(const QString& text) {
    // A refresh writes every field, most of them with the text they already show. Writing that
    // again would only lay the text out anew, as long as it would also leave the caret, the
    // selection and the undo history as they are: away from a field being edited, caret at the
    // end, nothing selected, nothing to undo.
    if (!hasFocus() && !hasSelectedText() && !isModified() && !isUndoAvailable() &&
        !isRedoAvailable() && cursorPosition() == text.size() && this->text() == text) {
        return;
    }
    const QSignalBlocker blocker(this);
    std::optional<QuietField> quiet;
    if (hasFocus()) quiet.emplace(this);  // the refresh says the colour whole
    setText(text);
}

void TextField::SetBackColor(ColorValue color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(color));
    setPalette(p);
}

void TextField::PasteFrom(QClipboard::Mode mode) {
    if (isReadOnly()) return;
    const QString text = ClipboardText(mode);
    if (text.isEmpty() && !hasSelectedText()) return;
    insert(text);
}

void TextField::keyPressEvent(QKeyEvent* event) {
    const bool copy = event->matches(QKeySequence::Copy) ||
                      (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier);
    if (copy && !hasSelectedText()) {
        // Nothing to copy for the line edit; the whole value goes, as with a double click.
        emit CopyAll();
        event->accept();
        return;
    }
    if (copy && echoMode() == QLineEdit::Normal)
        Say(QStringLiteral("скопировано: ") + selectedText());
    if (event->matches(QKeySequence::Paste)) {
        PasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::mouseReleaseEvent(QMouseEvent* event) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard && clipboard->supportsSelection()) {
        if (!isReadOnly()) {
            deselect();
            PasteFrom(QClipboard::Selection);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// The toolkit's own edit menu asks the clipboard whether it holds text before it opens, and its
// paste asks again; with an owner that never answers, each question freezes the program for the
// clipboard's whole time-out. This menu asks once, through ClipboardText, and pastes the same way.
void TextField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const bool editable = !isReadOnly();
    const auto add = [&](const char* caption, QKeySequence::StandardKey key, bool enabled,
                         auto slot) {
        QString text = QLineEdit::tr(caption);
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        if (!shortcut.isEmpty()) text += QLatin1Char('\t') + shortcut;
        QAction* action = menu.addAction(text, this, slot);
        action->setEnabled(enabled);
        return action;
    };
    if (editable) {
        add("&Undo", QKeySequence::Undo, isUndoAvailable(), &QLineEdit::undo);
        add("&Redo", QKeySequence::Redo, isRedoAvailable(), &QLineEdit::redo);
        menu.addSeparator();
    }
    const bool selection = hasSelectedText() && echoMode() == QLineEdit::Normal;
    if (editable) add("Cu&t", QKeySequence::Cut, selection, &QLineEdit::cut);
    add("&Copy", QKeySequence::Copy, selection, &QLineEdit::copy);
    if (editable) {
        add("&Paste", QKeySequence::Paste, !ClipboardText().isEmpty(),
            [this] { PasteFrom(QClipboard::Clipboard); });
        add("Delete", QKeySequence::UnknownKey, hasSelectedText(), [this] { insert(QString()); });
    }
    if (!menu.isEmpty()) menu.addSeparator();
    add("Select All", QKeySequence::SelectAll, !text().isEmpty() && selectedText() != text(),
        &QLineEdit::selectAll);
    menu.exec(event->globalPos());
    event->accept();
}

void TextField::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (!event->isAutoRepeat()) emit KeyUp(event->key());
}

// A screen reader reads the field with its selection when the focus arrives; the selection's own
// events around the focus change would have it read twice, or say "nothing selected" on leaving.
void TextField::focusInEvent(QFocusEvent* event) {
    const QuietField quiet(this);
    QLineEdit::focusInEvent(event);
}

void TextField::focusOutEvent(QFocusEvent* event) {
    const QuietField quiet(this);
    QLineEdit::focusOutEvent(event);
}

void TextField::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    emit DblClick();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint())) emit Click();
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat()) emit Click();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    // A dotted frame round the text, as the style draws round a focused button's caption.
    QPainter painter(this);
    QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAutoFillBackground(true);
}

void PictureBox::SetImage(QImage image) {
    make_ = nullptr;
    image_ = std::move(image);
    update();
}

void PictureBox::SetImageMaker(std::function<QImage()> make) {
    image_ = QImage();
    make_ = std::move(make);
    update();
}

const QImage& PictureBox::Image() const {
    if (make_) {
        image_ = make_();
        make_ = nullptr;
    }
    return image_;
}

namespace {

// The pixel of a picture shown at a device pixel: the one under the device pixel's centre.
// origin is the device position of the picture's corner, not always a whole device pixel.
int ShownPixel(int devicePixel, qreal origin, qreal ratio) {
    return static_cast<int>(std::floor((devicePixel + 0.5 - origin) / ratio));
}

}  // namespace

QPoint PictureBox::InsidePixelAt(QPointF windowPos) const {
    // The window's backing store is laid out in device pixels from the window's corner, so the
    // device pixel under the pointer follows from the position within the window.
    const QRect inside = contentsRect();
    const qreal ratio = devicePixelRatioF();
    const QPointF origin = mapTo(window(), QPointF(inside.topLeft())) * ratio;
    const QPointF device = windowPos * ratio;
    // A position from the screen lies on a whole device pixel, give or take the division.
    constexpr qreal kSlack = 1e-6;
    const QPoint pixel(
        ShownPixel(static_cast<int>(std::floor(device.x() + kSlack)), origin.x(), ratio),
        ShownPixel(static_cast<int>(std::floor(device.y() + kSlack)), origin.y(), ratio));
    if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= inside.width() ||
        pixel.y() >= inside.height()) {
        return {-1, -1};
    }
    return pixel;
}

QPoint PictureBox::InsidePixelUnder(const QMouseEvent& event) const {
    // The toolkit rounds an event's widget position to whole device-independent pixels but keeps
    // the fraction in its window position, which is what tells the device pixels of a scaled
    // screen apart. An event made by code may carry its widget position there instead.
    const QPointF fromWidget = mapTo(window(), event.position());
    const QPointF scene = event.scenePosition();
    const bool exact =
        std::abs(scene.x() - fromWidget.x()) <= 0.5 && std::abs(scene.y() - fromWidget.y()) <= 0.5;
    return InsidePixelAt(exact ? scene : fromWidget);
}

QPoint PictureBox::ImagePixelUnder(const QMouseEvent& event) const {
    const QPoint pixel = InsidePixelUnder(event);
    return Image().rect().contains(pixel) ? pixel : QPoint(-1, -1);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const QImage& image = Image();
    if (image.isNull()) return;
    QPainter painter(this);
    const QRect inside = contentsRect();
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() <= QTransform::TxTranslate) {
        painter.setClipRect(inside);
        painter.drawImage(inside.topLeft(), image);
        return;
    }
    // Scale the visible part to whole device pixels here rather than leave the rounding to the
    // painter, so that InsidePixelAt knows which image pixel each device pixel shows.
    const qreal ratio = toDevice.m11();
    const QPointF origin = toDevice.map(QPointF(inside.topLeft()));
    const QSize shown(std::min(image.width(), inside.width()),
                      std::min(image.height(), inside.height()));
    const auto firstCentreIn = [](qreal edge) { return static_cast<int>(std::ceil(edge - 0.5)); };
    const QRect device(QPoint(firstCentreIn(origin.x()), firstCentreIn(origin.y())),
                       QPoint(firstCentreIn(origin.x() + shown.width() * ratio) - 1,
                              firstCentreIn(origin.y() + shown.height() * ratio) - 1));
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage source = image.convertToFormat(format);
    QImage scaled(device.size(), format);
    std::vector<int> columns(static_cast<std::size_t>(device.width()));
    for (int i = 0; i < device.width(); ++i) {
        columns[static_cast<std::size_t>(i)] =
            std::clamp(ShownPixel(device.left() + i, origin.x(), ratio), 0, shown.width() - 1);
    }
    for (int j = 0; j < device.height(); ++j) {
        const int row =
            std::clamp(ShownPixel(device.top() + j, origin.y(), ratio), 0, shown.height() - 1);
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(row));
        auto* to = reinterpret_cast<QRgb*>(scaled.scanLine(j));
        for (int i = 0; i < device.width(); ++i) to[i] = from[columns[static_cast<std::size_t>(i)]];
    }
    // Drawn one to one in device pixels. A quarter pixel in from the corner keeps the painter's
    // rounding, or truncation, of the position on the intended pixel.
    painter.setTransform(QTransform::fromTranslate(device.left() + 0.25, device.top() + 0.25) *
                         toDevice.inverted());
    painter.drawImage(QPointF(0, 0), scaled);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event->button(), ImagePixelUnder(*event));
    QFrame::mousePressEvent(event);
}

QCursor HandCursor() {
    return QCursor(QPixmap(QStringLiteral(":/cursor-hand.png")), 6, 0);
}

QCursor CrossCursor() {
    return QCursor(QPixmap(QStringLiteral(":/cursor-cross.png")), 15, 15);
}

QString HexText(ColorValue value) {
    return QString::fromStdString(ColorText(value, ColorForm::Hex));
}

QString DecimalText(int value) {
    return QString::number(value);
}

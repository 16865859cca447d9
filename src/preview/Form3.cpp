#include "Form3.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "Clipboard.h"
#include "ContrastDisplay.h"
#include "Controls.h"
#include "PreviewGeometry.h"
#include "PreviewKeys.h"
#include "Speech.h"
#include "WindowSystem.h"

namespace {

ColorValue RoleColor(const QWidget* w, QPalette::ColorRole role) {
    return FromQColor(w->palette().color(role));
}

void SetRoleColor(QWidget* w, QPalette::ColorRole role, ColorValue color) {
    QPalette p = w->palette();
    p.setColor(role, ToQColor(color));
    w->setPalette(p);
}

constexpr double kLargestFontSize = 1638;

// The toolkit's edit menu for the sample, with the Russian captions of the rest of the program.
QMenu* EditMenu(QTextEdit* field) {
    static const std::pair<const char*, const char*> kCaptions[] = {
        {"edit-undo", "&Отменить"},      {"edit-redo", "&Повторить"}, {"edit-cut", "&Вырезать"},
        {"edit-copy", "&Копировать"},    {"edit-paste", "Вст&авить"}, {"edit-delete", "&Удалить"},
        {"select-all", "Выделить &всё"},
    };
    QMenu* menu = field->createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        for (const auto& [name, caption] : kCaptions) {
            if (action->objectName() != QLatin1String(name)) continue;
            const QString shortcut = action->text().section(QLatin1Char('\t'), 1);
            QString text = QString::fromUtf8(caption);
            if (!shortcut.isEmpty()) text += QLatin1Char('\t') + shortcut;
            action->setText(text);
        }
    }
    return menu;
}

// Qt's text layout never returns from a document taller than about 2^23 pixels, and a long text
// in a large font gets there: some 3,300 words at 1638 points. Every line holds at least one
// character, so the characters times the line height bound the height; half the limit leaves
// room for fallback fonts with taller lines.
constexpr double kTallestText = 1 << 22;

// How many characters a text field may hold in a font.
int Room(const QTextEdit* field, const QFont& font) {
    const double line = std::max(1.0, QFontMetricsF(font, field).lineSpacing());
    return static_cast<int>(kTallestText / line) - 1;
}

// Whether a key types its text, by the rule the toolkit's text fields follow.
bool TypesText(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty()) return false;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format) return true;
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse || c.isHighSurrogate() ||
           c == u'\t';
}

// The sample: an ordinary text field that takes only as much text as its font leaves room for.
class SampleText : public QTextEdit {
  public:
    using QTextEdit::QTextEdit;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool paragraph = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (paragraph && Fit(QStringLiteral("\n")).isEmpty()) return;
        if (paragraph || !TypesText(*event)) return QTextEdit::keyPressEvent(event);
        const QString text = event->text();
        const QString fit = Fit(text);
        if (fit.size() == text.size()) return QTextEdit::keyPressEvent(event);
        if (fit.isEmpty()) return;
        QKeyEvent shorter(event->type(), event->key(), event->modifiers(), fit,
                          event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QTextEdit::keyPressEvent(&shorter);
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        const QString fit = Fit(event->commitString());
        if (fit.size() == event->commitString().size()) return QTextEdit::inputMethodEvent(event);
        QInputMethodEvent shorter(event->preeditString(), event->attributes());
        shorter.setCommitString(fit, event->replacementStart(), event->replacementLength());
        QTextEdit::inputMethodEvent(&shorter);
    }

    // Paste and drop. The sample takes plain text only, so the toolkit is handed a copy of the
    // text rather than the clipboard's own data: that data asks the clipboard's owner again at
    // every look, and a copy read once cannot leave the toolkit waiting on an owner that never
    // answers, nor with no formats at all (which crashes the toolkit's paste).
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return !PastedText(*source).isEmpty();
    }
    void insertFromMimeData(const QMimeData* source) override {
        const QString fit = Fit(PastedText(*source));
        if (fit.isEmpty()) return;
        QMimeData text;
        text.setText(fit);
        QTextEdit::insertFromMimeData(&text);
    }

  private:
    // The part of an insertion at the cursor that still fits, never half a surrogate pair.
    QString Fit(const QString& text) const {
        const int kept = document()->characterCount() - 1 - textCursor().selectedText().size();
        const qsizetype room = Room(this, font()) - kept;
        if (text.size() <= room) return text;
        if (room <= 0) return {};
        qsizetype cut = room;
        if (text[cut - 1].isHighSurrogate()) --cut;
        return text.left(cut);
    }
};

}  // namespace

Form3::Form3() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Образец текста"));
    setAccessibleName(QStringLiteral("Образец текста"));
    CursorSource = [] { return QCursor::pos(); };
    SystemPlacement = CannotPlaceWindows();

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);

    Text1 = new SampleText(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Образец"));
    Text1->setFrameStyle(QFrame::NoFrame);
    Text1->setFont(font);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the grip, which hands the focus straight back: no tab character is typed.
    Text1->setTabChangesFocus(true);
    Text1->setAcceptRichText(false);
    Text1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    Text1->setPlainText(QStringLiteral("Введите Ваш текст"));
    Text1->viewport()->setMouseTracking(true);
    Text1->viewport()->installEventFilter(this);
    Text1->installEventFilter(this);
    text1Cursor_ = Text1->viewport()->cursor();

    Text2 = new QTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setAccessibleName(QStringLiteral("Изменить размер"));
    Text2->setFrameStyle(QFrame::NoFrame);
    Text2->setFont(font);
    Text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    Text2->setAcceptDrops(false);
    Text2->viewport()->setCursor(Qt::SizeFDiagCursor);
    Text2->viewport()->setMouseTracking(true);
    Text2->viewport()->installEventFilter(this);
    Text2->installEventFilter(this);
    Text2->raise();
    setTabOrder(Text1, Text2);

    windowTwips_ = QRect(1005, 1005, 6120, 1050);
    // The sample starts 15 twips left of the window so that its own left border pixel is hidden.
    text1Twips_ = QRect(-15, 0, 6135, 1050);
    text2Twips_ = QRect(5955, 870, 165, 180);
    ApplyGeometry();

    for (QTextEdit* field : {Text1, Text2}) {
        field->viewport()->setAutoFillBackground(false);
        field->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    }
    SetText1BackColor(0xC0FFC0);
    SetText1ForeColor(0x000000);
    SetText2BackColor(0xFF0000);
    Contrast = new ContrastDisplay(*this);
    MakePreviewAccessible(*this);
    OnReaderArrival(this, [this] { TellColours(); });
}

ColorValue Form3::Text1BackColor() const {
    return text1Back_;
}
ColorValue Form3::Text1ForeColor() const {
    return RoleColor(Text1, QPalette::Text);
}
ColorValue Form3::Text2BackColor() const {
    return text2Back_;
}
void Form3::SetText1BackColor(ColorValue color) {
    if (SetBackColor(Text1, text1Back_, color)) SampleChanged();
    TellColours();
}
void Form3::SetText1ForeColor(ColorValue color) {
    SetRoleColor(Text1, QPalette::Text, color);
    SampleChanged();
    TellColours();
}

// A screen reader reads the sample's description with the sample when it takes the focus.
// Written on every refresh, so only while a reader listens; one that starts later is told then.
void Form3::TellColours() {
    if (!ReaderPresent()) return;
    const std::pair<ColorValue, ColorValue> colours{Text1ForeColor(), text1Back_};
    if (colours == toldColours_ && !Text1->accessibleDescription().isEmpty()) return;
    toldColours_ = colours;
    Text1->setAccessibleDescription(QStringLiteral("Текст ") + ColourWords(colours.first) +
                                    QStringLiteral("; фон ") + ColourWords(colours.second));
}
void Form3::SetText2BackColor(ColorValue color) {
    SetBackColor(Text2, text2Back_, color);
}

// The backgrounds change on every refresh. A palette change would be handed down through the
// field's viewport and its scroll bars; the viewport fills itself with the colour instead.
bool Form3::SetBackColor(QTextEdit* field, ColorValue& stored, ColorValue color) {
    if (stored == color) return false;
    stored = color;
    field->viewport()->update();
    return true;
}

// The contrast follows the sample's colours and its font.
void Form3::SampleChanged() {
    if (Contrast) Contrast->Changed();
}

void Form3::FillBackground(QWidget* viewport, ColorValue color, const QPaintEvent& event) {
    QPainter painter(viewport);
    painter.fillRect(event.rect(), ToQColor(color));
}

QString Form3::Text1FontName() const {
    return Text1->font().family();
}
double Form3::Text1FontSize() const {
    return Text1->font().pointSizeF();
}
bool Form3::Text1FontBold() const {
    return Text1->font().bold();
}
bool Form3::Text1FontItalic() const {
    return Text1->font().italic();
}
bool Form3::Text1FontUnderline() const {
    return Text1->font().underline();
}

bool Form3::SetText1FontName(const QString& name) {
    if (name.trimmed().isEmpty()) return false;
    QFont font = Text1->font();
    font.setFamily(name);
    return SetText1Font(font);
}

bool Form3::SetText1FontSize(double points) {
    if (!(points > 0 && points <= kLargestFontSize)) return false;
    QFont font = Text1->font();
    font.setPointSizeF(points);
    return SetText1Font(font);
}

void Form3::SetText1FontBold(bool bold) {
    QFont font = Text1->font();
    font.setBold(bold);
    SetText1Font(font);
}

void Form3::SetText1FontItalic(bool italic) {
    QFont font = Text1->font();
    font.setItalic(italic);
    SetText1Font(font);
}

void Form3::SetText1FontUnderline(bool underline) {
    QFont font = Text1->font();
    font.setUnderline(underline);
    SetText1Font(font);
}

// The sample takes plain text only, so the whole text follows the field's font. A font in which
// the text would grow too tall for the layout is refused; undo could bring back a text longer than
// a larger font has room for, so a font with less room starts a fresh undo history.
bool Form3::SetText1Font(const QFont& font) {
    const int room = Room(Text1, font);
    if (Text1->document()->characterCount() - 1 > room) return false;
    const bool less = room < Room(Text1, Text1->font());
    Text1->setFont(font);
    if (less) Text1->document()->clearUndoRedoStacks();
    SampleChanged();
    return true;
}

void Form3::Text1_MouseDown(QPointF position) {
    Text1->viewport()->setCursor(Qt::SizeAllCursor);
    Dragging = 1;
    const QPoint press = PressTwips(position);
    PressX = press.x();
    PressY = press.y();
    AdoptScreenPosition();
    pressWindowAt_ = windowTwips_.topLeft();
}

void Form3::Text1_MouseMove() {
    CursorPos = CursorSource();
    if (Dragging != 1) return;
    if (HandToCompositor(false)) return Text1_MouseUp();
    const QPoint target = MoveTarget(CursorPos, {PressX, PressY});
    NewX = target.x();
    NewY = target.y();
    windowTwips_.moveTopLeft({NewX, NewY});
    ApplyGeometry();
}

void Form3::Text1_MouseUp() {
    Dragging = 0;
    Text1->viewport()->setCursor(text1Cursor_);
}

void Form3::Text2_GotFocus() {
    Text1->setFocus(Qt::OtherFocusReason);
}

void Form3::Text2_MouseDown(QPointF position) {
    Dragging = 1;
    const QPoint press = PressTwips(position);
    PressX = press.x();
    PressY = press.y();
    AdoptScreenPosition();
    PressLeft = windowTwips_.x();
    PressTop = windowTwips_.y();
}

void Form3::Text2_MouseMove() {
    CursorPos = CursorSource();
    if (Dragging != 1) return;
    if (HandToCompositor(true)) return Text2_MouseUp();
    const ResizeLayout layout = ResizeTarget(CursorPos, {PressX, PressY}, {PressLeft, PressTop});
    NewX = layout.grip.x();
    NewY = layout.grip.y();
    text2Twips_.moveTopLeft(layout.grip);
    windowTwips_.setSize(layout.window);
    text1Twips_.setSize(layout.sample);
    ApplyGeometry();
}

void Form3::Text2_MouseUp() {
    Dragging = 0;
}

void Form3::ApplyGeometry() {
    setGeometry(PixelRect(windowTwips_));
    Text1->setGeometry(PixelRect(text1Twips_));
    Text2->setGeometry(PixelRect(text2Twips_));
}

// The twips stay the true position while the program moves the window itself; if something else
// has placed it (a window manager), its place on the screen wins.
void Form3::AdoptScreenPosition() {
    const QPoint shown = geometry().topLeft();
    if (PixelRect(windowTwips_).topLeft() != shown)
        windowTwips_.moveTopLeft(shown * kTwipsPerPixel);
}

void Form3::closeEvent(QCloseEvent* event) {
    // The preview closes with the main window only. A window manager's close (Alt+F4) would
    // otherwise take the sample away for the rest of the run: nothing ever shows it again.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Where the compositor places windows, the drag is its own from the first move on: it follows the
// pointer and sends no release here. The press's serial still names the drag's button.
bool Form3::HandToCompositor(bool resize) {
    QWindow* window = windowHandle();
    if (!SystemPlacement || !window) return false;
    return resize ? window->startSystemResize(Qt::BottomEdge | Qt::RightEdge)
                  : window->startSystemMove();
}

// After the compositor has moved or resized the window, its real geometry is the truth: the
// twips follow it, and the sample and the grip are laid out in the new size as a resize by the
// grip would have laid them out.
void Form3::AdoptWindowGeometry() {
    const QRect shown = geometry();
    if (!SystemPlacement || PixelRect(windowTwips_) == shown) return;
    windowTwips_ = QRect(shown.topLeft() * kTwipsPerPixel, shown.size() * kTwipsPerPixel);
    const QPoint grip(std::max(0, windowTwips_.width() - kGripSide),
                      std::max(0, windowTwips_.height() - kGripSide));
    text2Twips_.moveTopLeft(grip);
    text1Twips_.setSize({grip.x() + kSampleOverhang, grip.y() + kSampleOverhang});
    Text1->setGeometry(PixelRect(text1Twips_));
    Text2->setGeometry(PixelRect(text2Twips_));
}

void Form3::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    AdoptWindowGeometry();
}

void Form3::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    AdoptWindowGeometry();
    if (Contrast) Contrast->Place();
}

bool Form3::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        // The field draws its text over the background filled here.
        const auto& paint = *static_cast<QPaintEvent*>(event);
        if (watched == Text1->viewport()) FillBackground(Text1->viewport(), text1Back_, paint);
        if (watched == Text2->viewport()) FillBackground(Text2->viewport(), text2Back_, paint);
        return false;
    }
    if (watched == Text1->viewport()) return Text1Event(event);
    if (watched == Text2->viewport()) return Text2Event(event);
    if (watched == Text1) return SampleKey(event);
    if (watched == Text2 && event->type() == QEvent::FocusIn) {
        // The grip never gets to show a caret of its own.
        Text2_GotFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The sample keeps its text editing for the left button; the other buttons only move the window
// (no paste with the middle button). The context menu comes with the release of a right click
// that did not move the window, since a menu popping up at the press would take the mouse away.
bool Form3::Text1Event(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            Text1_MouseDown(mouse->position());
            return mouse->button() != Qt::LeftButton;
        }
        case QEvent::MouseMove: {
            const bool wasDragging = Dragging == 1;
            Text1_MouseMove();
            return wasDragging;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool moved = windowTwips_.topLeft() != pressWindowAt_;
            Text1_MouseUp();
            if (mouse->button() == Qt::RightButton && !moved) {
                SampleMenu()->popup(mouse->globalPosition().toPoint());
            }
            return mouse->button() != Qt::LeftButton;
        }
        case QEvent::MouseButtonDblClick:
            return static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton;
        case QEvent::ContextMenu:
            return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse;
        default:
            return false;
    }
}

// F2 turns the contrast readout on and off, F3 asks for the nearest passing colour while it is on.
// The menu key brings the same menu as a right click.
bool Form3::SampleKey(QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        if (menu->reason() != QContextMenuEvent::Keyboard) return false;
        SampleMenu()->popup(menu->globalPos());
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier) return false;
    if (key->key() == Qt::Key_F2) {
        Contrast->SetShown(!Contrast->Shown());
        return true;
    }
    if (key->key() == Qt::Key_F3) {
        Contrast->AskFit();
        return true;
    }
    return false;
}

// The toolkit's edit menu with the contrast's two items under it; gone once closed.
QMenu* Form3::SampleMenu() {
    QMenu* menu = EditMenu(Text1);
    Contrast->AddMenuItems(*menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

// The grip is only a handle: every mouse event is a resize, nothing reaches its text.
bool Form3::Text2Event(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            Text2_MouseDown(static_cast<QMouseEvent*>(event)->position());
            return true;
        case QEvent::MouseMove:
            Text2_MouseMove();
            return true;
        case QEvent::MouseButtonRelease:
            Text2_MouseUp();
            return true;
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

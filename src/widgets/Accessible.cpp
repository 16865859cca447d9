/*
 * Builds the accessible interfaces Qt's bridge gets for the program's sliders, value fields,
 * labels read as text and widgets given a role, plus key helpers for pictures and buttons.
 * InstallAccessibility registers ProgramFactory once. That factory asks the factories added
 * through AddAccessibleFactory first, in the order they were added, then chooses by widget class,
 * then by the two dynamic properties that SetAccessibleRole and ReadAsText set. Those setters call
 * ForgetAccessible, so an interface Qt already made is dropped and the next query passes through
 * the factory again. Each interface reads its widget anew on every call and keeps no state of its
 * own.
 */
#include "Accessible.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QTextDocument>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "Controls.h"

namespace {

// Dynamic property names read by ProgramFactory; the role is stored as an int and cast back to
// QAccessible::Role there.
constexpr char kRoleProperty[] = "pigmikAccessibleRole";
constexpr char kTextProperty[] = "pigmikReadAsText";

// A function-local static, so the list exists on first use whatever order statics are initialised
// in; entries are only ever appended.
std::vector<std::function<QAccessibleInterface*(QObject*)>>& Factories() {
    static std::vector<std::function<QAccessibleInterface*(QObject*)>> factories;
    return factories;
}

// The program's sliders all have their minimum at the top and show minus the number the user
// means: a component slider holds minus its level, the brightness slider minus what its level
// field shows. A screen reader gets that number, and its moves go through the slider's own
// actions, as the arrow keys do, so the program sees a Scroll and the colour follows.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit SliderAccessible(Slider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        // The reader gets the negated value: a slider at -200 reads "200".
        if (t == QAccessible::Value) return QString::number(-slider()->value());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return -slider()->value(); }
    // Negation swaps the ends: a slider ranging -255..0 reports a maximum of 255 and a minimum of
    // 0.
    QVariant maximumValue() const override { return -slider()->minimum(); }
    QVariant minimumValue() const override { return -slider()->maximum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }
    void setCurrentValue(const QVariant& value) override {
        // The wanted value is negated back and clamped to the slider's range, so a request for 300
        // on -255..0 becomes -255; an unchanged position returns before the focus or slider is
        // touched.
        const int wanted = std::clamp(-value.toInt(), slider()->minimum(), slider()->maximum());
        if (wanted == slider()->value()) return;
        TakeFocus();
        slider()->setSliderPosition(wanted);  // tracking: a SliderMove action, as a drag
    }

    QStringList actionNames() const override {
        return {increaseAction(), decreaseAction(), setFocusAction()};
    }
    void doAction(const QString& name) override {
        if (name == setFocusAction()) {
            slider()->setFocus(Qt::OtherFocusReason);
        } else if (name == increaseAction() || name == decreaseAction()) {
            TakeFocus();
            // Increase maps to SingleStepSub because the slider holds minus the level: one step
            // down from -100 gives -101, read as 101.
            slider()->triggerAction(name == increaseAction()
                                        ? QAbstractSlider::SliderSingleStepSub
                                        : QAbstractSlider::SliderSingleStepAdd);
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == increaseAction()) return {QStringLiteral("Up")};
        if (name == decreaseAction()) return {QStringLiteral("Down")};
        return {};
    }

  private:
    // The static_cast relies on ProgramFactory making this interface only for a Slider.
    Slider* slider() const { return static_cast<Slider*>(widget()); }
    // The keys reach a slider that has the focus, and the brightness slider takes its snapshot
    // when it gets it; a move from the reader does the same.
    void TakeFocus() const {
        if (!slider()->hasFocus()) slider()->setFocus(Qt::OtherFocusReason);
    }
};

// The text has one look throughout: one run of attributes from its first character to its end.
// (An empty run at each offset, as the toolkit's own line edit answers, makes a reader that
// joins the runs stop one character short: "FF7F5" for FF7F50, nothing for "0".)
QString WholeRun(int length, int* start, int* end) {
    *start = 0;
    *end = length;
    // An empty string is a run with no attributes, which the reader takes as the default look.
    return {};
}

// A value field: its text read whole, its caret and selection, and editing where the field is
// not read-only.
class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
  public:
    explicit FieldAccessible(TextField* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {
        // Objects connected to these signals are reported as controlled by the field.
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        // The editable interface is offered only while the field accepts edits; a read-only field
        // answers as the base does.
        if (type == QAccessible::EditableTextInterface && !field()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = field()->isReadOnly();
        s.editable = !field()->isReadOnly();
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return field()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value && !field()->isReadOnly()) {
            field()->setText(text);
            return;
        }
        QAccessibleWidget::setText(t, text);
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // With no selection, or for any index but the first, the range stays 0..0.
        if (index != 0 || !field()->hasSelectedText()) return;
        *start = field()->selectionStart();
        *end = *start + static_cast<int>(field()->selectedText().size());
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) field()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0) return;
        // The reader's start/end pair becomes the field's start and length.
        field()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return field()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(field()->text().size()); }
    QRect characterRect(int offset) const override {
        // Measured as the field lays out its one line: centred in the room inside its margins.
        const QString text = field()->text();
        // Offsets outside the text give an empty rectangle.
        if (offset < 0 || offset >= text.size()) return {};
        const QFontMetrics metrics(field()->font());
        const QRect room = field()->contentsRect().marginsRemoved(field()->textMargins());
        // Centred text begins half the spare width in, then the prefix's width is added: room
        // starting at 4 and 100 wide, text 60 wide, prefix 20 wide, gives a left edge at 4 + 20 +
        // 20 = 44.
        const int left = room.left() + (room.width() - metrics.horizontalAdvance(text)) / 2 +
                         metrics.horizontalAdvance(text.left(offset));
        const QRect local(left, room.top(), metrics.horizontalAdvance(text.at(offset)),
                          room.height());
        // The reader expects screen coordinates, so the local rectangle is moved to global ones.
        return QRect(field()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        // The reader's screen point is mapped into the field before the field finds the offset
        // there.
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    // The field shows its one line whole here, so there is nothing to scroll to.
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        return WholeRun(characterCount(), start, end);
    }

    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    // Edits are ignored on a read-only field; otherwise the whole text is rebuilt and set:
    // replacing 2..4 of "FF7F50" with "00" gives "FF0050".
    void replaceText(int start, int end, const QString& text) override {
        if (field()->isReadOnly()) return;
        QString now = field()->text();
        now.replace(start, end - start, text);
        field()->setText(now);
    }

  private:
    TextField* field() const { return static_cast<TextField*>(widget()); }
};

// A label's words, readable by character, word and line.
class TextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    // A label answers as a paragraph with no caret, selection or character geometry.
    explicit TextAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Paragraph) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Plain();
        return QAccessibleWidget::text(t);
    }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Plain().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Plain().size()); }
    QRect characterRect(int) const override { return {}; }
    // -1 tells the reader that no character lies at the point.
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        return WholeRun(characterCount(), start, end);
    }

  private:
    // Plain text is returned as it stands; any other format is parsed as HTML, so markup in a rich
    // label is stripped before it is read or counted.
    QString Plain() const {
        const auto* label = static_cast<const QLabel*>(widget());
        if (label->textFormat() == Qt::PlainText) return label->text();
        QTextDocument document;
        document.setHtml(label->text());
        return document.toPlainText();
    }
};

// The first subsystem factory that answers wins; then sliders, then value fields, then text
// labels, then a set role; nullptr leaves the object with Qt's own interface. The key argument is
// not used.
QAccessibleInterface* ProgramFactory(const QString& /*key*/, QObject* object) {
    for (const auto& factory : Factories()) {
        if (QAccessibleInterface* found = factory(object)) return found;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (auto* slider = qobject_cast<Slider*>(widget)) return new SliderAccessible(slider);
    if (auto* field = qobject_cast<TextField*>(widget)) return new FieldAccessible(field);
    // The text property is honoured only on a QLabel; on any other widget the check falls through
    // to the role.
    if (widget->property(kTextProperty).toBool()) {
        if (auto* label = qobject_cast<QLabel*>(widget)) return new TextAccessible(label);
    }
    const QVariant role = widget->property(kRoleProperty);
    // An unset property gives an invalid QVariant, so only widgets given a role reach
    // RoleAccessible.
    if (role.isValid())
        return new RoleAccessible(widget, static_cast<QAccessible::Role>(role.toInt()));
    return nullptr;
}

// Takes Return and Enter with no modifier away from the button and clicks it once per press; every
// other event passes on.
class EnterPresses : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // The keypad modifier is masked out so keypad Enter counts as bare Enter.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        // Auto-repeats are still swallowed but do not click, so a held key clicks once. The cast
        // relies on PressOnEnter installing this only on buttons.
        if (!key->isAutoRepeat()) static_cast<QAbstractButton*>(watched)->click();
        return true;
    }
};

}  // namespace

void InstallAccessibility() {
    // A static flag, so a second window calling this does not register the factory twice.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(ProgramFactory);
}

void AddAccessibleFactory(std::function<QAccessibleInterface*(QObject*)> factory) {
    Factories().push_back(std::move(factory));
}

void ForgetAccessible(QObject* object) {
    // The query may itself make an interface; either way it is deleted by its id, so the next
    // query goes to the factories again.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    widget->setProperty(kRoleProperty, static_cast<int>(role));
    // The property is set before the interface is forgotten, so the remade one sees the new role.
    ForgetAccessible(widget);
}

void ReadAsText(QLabel* label) {
    label->setProperty(kTextProperty, true);
    ForgetAccessible(label);
}

void MakeLink(ClickLabel* clickLabel, const QString& address) {
    SetAccessibleRole(clickLabel, QAccessible::Link);
    clickLabel->setAccessibleDescription(address);
    clickLabel->setFocusPolicy(Qt::TabFocus);  // a click leaves the focus where it is
}

QPoint ArrowStep(const QKeyEvent& key) {
    // Shift makes a step of ten and other modifiers are ignored: Shift+Left gives (-10, 0).
    const int step = key.modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (key.key()) {
        case Qt::Key_Left:
            return {-step, 0};
        case Qt::Key_Right:
            return {step, 0};
        case Qt::Key_Up:
            return {0, -step};
        case Qt::Key_Down:
            return {0, step};
        default:
            return {};
    }
}

bool IsPickKey(const QKeyEvent& key) {
    // Modifiers are not looked at, so Shift+Space picks too.
    return key.key() == Qt::Key_Space || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

void PressOnEnter(QAbstractButton* button) {
    button->installEventFilter(new EnterPresses(button));  // goes with the button
}

RoleAccessible::RoleAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {}

QAccessible::State RoleAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget())) {
        s.checkable = button->isCheckable();
        s.checked = button->isChecked();
        // A checked checkable button is also reported pressed, so a toggle or radio role reads as
        // pressed while on.
        s.pressed = button->isDown() || (button->isCheckable() && button->isChecked());
    }
    if (role() == QAccessible::Link) s.linked = true;
    return s;
}

QString RoleAccessible::text(QAccessible::Text t) const {
    // The name falls back to the button's or label's text only when no accessible name has been
    // set.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget()))
            return button->text();
        if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
    }
    return QAccessibleWidget::text(t);
}

QStringList RoleAccessible::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();  // the focus, where it can be taken
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget())) {
        // Press goes first so a reader takes it as the default action.
        names.prepend(pressAction());
        if (button->isCheckable()) names.append(toggleAction());
    } else if (role() == QAccessible::Link) {
        names.prepend(pressAction());
    }
    return names;
}

void RoleAccessible::doAction(const QString& actionName) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget())) {
        // Press and toggle both click; on a checkable button the click flips its checked state.
        if (actionName == pressAction() || actionName == toggleAction()) button->click();
    } else if (role() == QAccessible::Link && actionName == pressAction()) {
        // A link whose widget is not a ClickLabel does nothing here.
        if (auto* link = qobject_cast<ClickLabel*>(widget())) link->Activate();
    } else {
        // Widgets that are neither buttons nor links hand their actions to the base, such as
        // taking the focus.
        QAccessibleWidget::doAction(actionName);
    }
}

QStringList RoleAccessible::keyBindingsForAction(const QString& actionName) const {
    // Space is listed for press on every widget with this interface; no other action has a
    // binding.
    if (actionName == pressAction()) return {QStringLiteral("Space")};
    return {};
}

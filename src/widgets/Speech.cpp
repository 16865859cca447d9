/*
 * Collects short spoken confirmations and delivers them after the current event: Say keeps only
 * the latest words in file-level state and posts a single queued Flush on the application object.
 * Flush hands the words to a test listener when one is set; otherwise, while accessibility is
 * active, it sends an "accessible-description" PropertyChange signal carrying the words on the
 * deepest focused accessible object. HoldSpeech raises a counter that Listening checks. QuietField
 * temporarily replaces the toolkit's accessibility update handler with a filter that drops one
 * field's text, caret and selection events, and restores the previous handler when it ends. All
 * this state is unsynchronised file-level data, so calls belong on the GUI thread.
 */
#include "Speech.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QWidget>

#include "ColorCatalogue.h"
#include "Controls.h"

namespace {

// Number of HoldSpeech objects alive; Listening is false while it is above zero.
int holds = 0;
// Set while a queued Flush is waiting, so several Say calls during one event post only one Flush.
bool scheduled = false;
// The words Flush will deliver; each Say overwrites them, so the last call wins.
QString pending;
// A function-local static is built on first use, so it is ready whenever it is first called,
// regardless of initialisation order.
std::function<void(const QString&)>& Listener() {
    static std::function<void(const QString&)> listener;
    return listener;
}

// The object a reader follows: the focus widget, or its focused part.
QAccessibleInterface* FocusedObject() {
    QWidget* widget = QApplication::focusWidget();
    if (!widget) return nullptr;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    // Descends through focusChild for at most 8 levels (for example, grid to focused cell), and
    // stops at a missing child or an object that names itself, so a cycle cannot loop forever.
    for (int depth = 0; face && depth < 8; ++depth) {
        QAccessibleInterface* child = face->focusChild();
        if (!child || child == face) break;
        face = child;
    }
    return face;
}

// The toolkit's bridge lives on its own connection to the accessibility bus, named "a11y", and
// names each object by its accessible id under this path.
constexpr char kObjectPath[] = "/org/a11y/atspi/accessible/";

// Does nothing when the named "a11y" connection is not connected. The signal carries the property
// name, two zero integers, the words as a variant, and a structure naming this application by its
// bus name and root object path.
void SendDescriptionChange(QAccessibleInterface* face, const QString& words) {
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected()) return;
    // For an accessible id of 42 the path is kObjectPath followed by "42".
    const QString path = QLatin1String(kObjectPath) + QString::number(QAccessible::uniqueId(face));
    QDBusMessage signal = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    QDBusArgument application;
    application.beginStructure();
    application << bus.baseService()
                << QDBusObjectPath(QLatin1String(kObjectPath) + QStringLiteral("root"));
    application.endStructure();
    signal << QStringLiteral("accessible-description") << 0 << 0
           << QVariant::fromValue(QDBusVariant(words)) << QVariant::fromValue(application);
    bus.send(signal);
}

// Clears scheduled before delivering, so a Say made from inside the listener can post a new Flush.
// The exchange empties pending, so the same words are never sent twice.
void Flush() {
    scheduled = false;
    const QString words = std::exchange(pending, QString());
    if (words.isEmpty()) return;
    // A listener takes precedence, which lets tests hear words without any screen reader or bus.
    if (Listener()) {
        Listener()(words);
        return;
    }
    if (!QAccessible::isActive()) return;
    if (QAccessibleInterface* face = FocusedObject()) SendDescriptionChange(face, words);
}

// QuietField's filter of the toolkit's accessibility events.
QObject* quietField = nullptr;
// The handler that was installed before HoldFieldEvents; ~QuietField puts it back.
QAccessible::UpdateHandler passOn = nullptr;

void HoldFieldEvents(QAccessibleEvent* event) {
    const QAccessible::Event type = event->type();
    // Only these five text events, and only from the held field, are dropped.
    if (event->object() == quietField &&
        (type == QAccessible::TextSelectionChanged || type == QAccessible::TextCaretMoved ||
         type == QAccessible::TextInserted || type == QAccessible::TextRemoved ||
         type == QAccessible::TextUpdated)) {
        return;
    }
    // Everything else goes on as if this filter were not there.
    QAccessible::installUpdateHandler(passOn);
    // The event is sent again with the earlier handler in place, so that handler sees it as usual;
    // the filter is reinstalled right after.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(HoldFieldEvents);
}

// Handles a control's FocusIn and FocusOut itself, with the field quieted, and returns the
// control's own result so the event is not delivered a second time.
class FocusQuieter : public QObject {
  public:
    FocusQuieter(QWidget* control, QWidget* field) : QObject(control), field_(field) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // handling_ lets focus events that arrive while one is being handled pass through
        // untouched.
        if (handling_ || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
            return false;
        handling_ = true;
        // If a QuietField is already alive, this one holds nothing and the outer one releases.
        const QuietField quiet(field_);
        const bool done = watched->event(event);
        handling_ = false;
        return done;
    }

  private:
    QWidget* field_;
    bool handling_ = false;
};

// Parented to owner, so it is deleted with owner, and its destructor unregisters the observer.
class ArrivalWatch : public QObject, public QAccessible::ActivationObserver {
  public:
    ArrivalWatch(QObject* owner, std::function<void()> tell)
        : QObject(owner), tell_(std::move(tell)) {
        QAccessible::installActivationObserver(this);
    }
    ~ArrivalWatch() override { QAccessible::removeActivationObserver(this); }
    void accessibilityActiveChanged(bool active) override {
        // Only a change to active calls tell; a change to inactive is ignored.
        if (active) tell_();
    }

  private:
    std::function<void()> tell_;
};

}  // namespace

bool Listening() {
    return holds == 0 && ReaderPresent();
}

bool ReaderPresent() {
    return Listener() || QAccessible::isActive();
}

void OnReaderArrival(QObject* owner, std::function<void()> tell) {
    new ArrivalWatch(owner, std::move(tell));
}

void Say(const QString& words) {
    // Empty words, or words no one would hear, leave both pending and any scheduled Flush
    // unchanged.
    if (words.isEmpty() || !Listening()) return;
    pending = words;
    if (scheduled) return;
    scheduled = true;
    // The queued call runs Flush only after the current event, including any focus change it made,
    // has finished.
    QMetaObject::invokeMethod(qApp, &Flush, Qt::QueuedConnection);
}

QString PlaceWords(QPoint pixel, ColorValue colour) {
    return QStringLiteral("%1, %2: %3").arg(pixel.x()).arg(pixel.y()).arg(HexText(colour));
}

QString ColourWords(ColorValue colour) {
    QString words = HexText(colour);
    // Find returns null for a colour not in the catalogue, and then only the hex text is said. If
    // both names are empty, the hex text also stands alone.
    if (const CatalogueRow* row = ColorCatalogue::Find(colour)) {
        const char* name = *row->rusName ? row->rusName : row->webName;
        if (*name) words += QStringLiteral(", ") + QString::fromUtf8(name);
    }
    return words;
}

HoldSpeech::HoldSpeech() {
    ++holds;
}

HoldSpeech::~HoldSpeech() {
    --holds;
}

QuietField::QuietField(QWidget* field) {
    // Only the outermost QuietField sets holds_, so only it restores the handler. A nested one
    // with a different field leaves the first field held.
    if (quietField) return;  // already held, by the change this one is part of
    holds_ = true;
    quietField = field;
    passOn = QAccessible::installUpdateHandler(HoldFieldEvents);
}

QuietField::~QuietField() {
    if (!holds_) return;
    quietField = nullptr;
    QAccessible::installUpdateHandler(passOn);
    passOn = nullptr;
}

void QuietOnFocus(QWidget* control, QWidget* field) {
    // The filter is parented to control, so it is deleted with control.
    control->installEventFilter(new FocusQuieter(control, field));
}

void SetSpeechListener(std::function<void(const QString&)> listener) {
    Listener() = std::move(listener);
}

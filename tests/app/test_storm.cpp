// A storm of random user events on the running program, with what must hold of the colour state
// checked after every event. Each run draws a fresh seed and prints it; PIGMIK_STORM_SEED=<n>
// repeats a run event for event, PIGMIK_STORM_EVENTS=<n> sets its length, and PIGMIK_STORM_TRACE=1
// prints every event as it is sent.
//
// The events: clicks and double clicks with any button anywhere on the main window, the preview
// and the About window; keys and text (numbers of every shape, Russian, control characters, very
// long text) in whatever has the focus; a button held down while a key goes in; slider drags,
// wheel and keys; list keys, clicks and drags; swatches, palette presses, view and target
// switches; moves and resizes of the preview and its edit menu; "Шрифт" with a scripted chooser
// that confirms, cancels or fails; captures of synthetic snapshots or of none; a clipboard that
// now and then does not take a copy; and the ticks of Timer1 and Timer2, which run on the
// storm's own clock, so that a run repeats however slowly it goes.
//
// What holds after which event:
// - After every event: PickedColor = ShownColor = LastNamedColor, made of the three levels; the
//   levels lie in 0..255 and the component sliders hold minus them; the hexadecimal parts and
//   HexText follow the levels and the letter case; the names are the catalogue row's or empty;
//   the grip has the sample's background, and the preview's target (text or background) has
//   ShownColor; one view is shown, the one whose option is selected; the capture is in one of
//   its states (main window shown, or waiting with every capture window hidden, or the
//   snapshot on screen); the sample's text changes only by the user's own keys and edit menu.
// - The level fields, the value fields: each shows its value (the level, the decimal or
//   hexadecimal value, the name), except a field the user has typed into, which holds the typed
//   text until the next refresh, and the field that flashes "Ok" after a copy until its flash
//   ends with the text it had (or the newer text of a refresh in between). The brightness field
//   shows what the last slider-driven refresh wrote, or typed text.
// - A field is only rewritten by a refresh (all of them at once), by the letter-case switch
//   (the hexadecimal field), or by a flash beginning or ending; the colour changes only with a
//   refresh, and every slider-driven source ends in one that writes the brightness field too.
// - After a refresh that paints the preview with "+" down, the sample's text, background and grip
//   all have ShownColor. The brightness slider moves the colour through the component sliders,
//   so the same rules check it.
// - Where the event says what the colour must become, it is checked: Enter in a level field or a
//   value field, a swatch, a list entry, a palette press, a pick from the snapshot, the targets
//   "Текст" and "Фон", the tie "+", and "Шрифт".
#include <QDesktopServices>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>

#include "Clipboard.h"
#include "ColorCatalogue.h"
#include "ColorViews.h"
#include "Form2.h"
#include "NamedSwatches.h"
#include "PreviewButtons.h"
#include "ScreenCapture.h"
#include "TypedEntry.h"
#include "ValueFields.h"
#include "WidgetTest.h"
#include "about.h"

namespace {

// Run length when PIGMIK_STORM_EVENTS is unset, not a number, or not above zero.
constexpr int kDefaultEvents = 20000;
// 3,600,000 ms is one hour, so neither timer fires by wall time during a run. Tick makes it fire
// on demand, which keeps a seeded run the same however slowly it goes.
constexpr int kStormClock = 3600 * 1000;  // the timers' interval between the storm's own ticks
// Background of every value field that is not flashing "Ok"; CheckAfter compares each one after
// every event.
const QColor kWhite(0xFF, 0xFF, 0xFF);
// Background of the one value field whose flash is running, as the storm's flash model predicts
// it.
const QColor kPaleYellow(0xFF, 0xFF, 0xC0);

// Catches every address the program hands to the desktop, so no browser ever starts.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    // Counted for the closing report only; no check depends on it.
    int opened = 0;
  public slots:
    // Named by string in QDesktopServices::setUrlHandler, so it has to stay a slot with this name
    // and a QUrl parameter.
    void Open(const QUrl&) { ++opened; }
};

// Keeps what the double clicks copy, and now and then does not take it.
class StormClipboard : public Clipboard {
  public:
    // Records the offered text even when it refuses it, so CheckAfter can compare what was offered
    // with the field's text, and `took` tells it whether a flash may begin.
    bool PutText(const QString& text) override {
        last = text;
        took = takes();
        copies += took;
        return took;
    }
    // Set by Storm's constructor before any copy can happen; calling an empty std::function would
    // throw std::bad_function_call.
    std::function<bool()> takes;
    QString last;
    bool took = false;
    int copies = 0;
};

// Every random choice of a run comes from this one 64-bit Mersenne Twister seeded with the run's
// seed. The same seed and the same order of calls give the same run, so adding or reordering any
// draw changes every later event of a seeded run.
class Dice {
  public:
    explicit Dice(quint64 seed) : engine_(seed) {}

    // Both ends are included: Int(0, 99) gives one of 100 values. lo must not exceed hi.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
    // True for draws 0 to percent-1: Chance(10) is true for 10 of the 100 draws, Chance(0) never,
    // and Chance(100) always.
    bool Chance(int percent) { return Int(0, 99) < percent; }
    // The list must not be empty, since that would ask for Int(0, -1).
    template <typename T>
    T Pick(std::initializer_list<T> items) {
        return items.begin()[Int(0, static_cast<int>(items.size()) - 1)];
    }
    template <typename T>
    T PickFrom(const QList<T>& items) {
        return items[Int(0, static_cast<int>(items.size()) - 1)];
    }

    // Draws 0..69 give the left button, 70..84 the right and 85..99 the middle, so a draw of 80
    // gives a right click.
    Qt::MouseButton Button() {
        const int r = Int(0, 99);
        return r < 70 ? Qt::LeftButton : r < 85 ? Qt::RightButton : Qt::MiddleButton;
    }

    // Nine events in ten get no modifier. The tenth picks one of four sets at equal odds, about
    // 2.5% of all draws each.
    Qt::KeyboardModifiers Modifiers() {
        if (!Chance(10)) return Qt::NoModifier;
        return Pick({Qt::KeyboardModifiers(Qt::ControlModifier),
                     Qt::KeyboardModifiers(Qt::ShiftModifier),
                     Qt::KeyboardModifiers(Qt::AltModifier),
                     Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)});
    }

    // Any code point of the Cyrillic block U+0400..U+04FF, not only Russian letters.
    QChar Cyrillic() { return QChar(static_cast<char16_t>(Int(0x0400, 0x04FF))); }

    // What a user might type or paste: numbers of every shape, hexadecimal digits, Russian,
    // control characters, very long text.
    QString Text() {
        QString s;
        // Twelve cases at equal odds. Draws 8 to 11 all fall to default, so a single digit is the
        // likeliest text at one draw in three.
        switch (Int(0, 11)) {
            case 0:
                // One to nine digits, a fifth of them with a leading minus, such as "-0412".
                for (int n = Int(1, 9); n > 0; --n) s += QChar(u'0' + Int(0, 9));
                if (Chance(20)) s.prepend(u'-');
                return s;
            case 1: {
                // Numbers of every shape the readers meet.
                static const QStringList kNumbers =
                    QStringLiteral(
                        "300|-7|12.5|13.5|2.5|1e5|9E99|-1E5|1.5|+8|&HFF|&H|1,5|0x10|inf|"
                        "nan|-0|.5|1e400|\t42|16777216| 1 2 |99999999|1e-400|&hFFFFFFFF|"
                        "&H7FFFFFFFFFFFFFFF")
                        .split(u'|');
                // Static, so the list is split once per process and not on every draw.
                return PickFrom(kNumbers);
            }
            case 2:
                // One to eight characters from 26, where x, y, z and Z are not hexadecimal, so
                // some of these texts do not parse.
                for (int n = Int(1, 8); n > 0; --n)
                    s += QLatin1Char("0123456789abcdefABCDEFxyzZ"[Int(0, 25)]);
                return s;
            case 3:
                // Half the time a fixed Russian word, some of them catalogue names, otherwise one
                // to six random Cyrillic code points.
                if (Chance(50)) {
                    return QString::fromUtf8(Pick<const char*>(
                        {"красный", "ЖЁЛТЫЙ", "ёж", "Пигмик", "коралл", "Ф", "чёрный"}));
                }
                for (int n = Int(1, 6); n > 0; --n) s += Cyrillic();
                return s;
            case 4:
                for (int n = Int(1, 6); n > 0; --n) {
                    // One to six invisible or control characters, half of them followed by a
                    // digit, so a number can hide between them.
                    static const char16_t kControls[] = {u'\t',     u'\n',     u'\r',     u'\x01',
                                                         u'\x1b',   u'\x7f',   u'\0',     u'\u200b',
                                                         u'\u202e', u'\ufeff', u'\u0301', u'\x08'};
                    s += QChar(kControls[Int(0, 11)]);
                    if (Chance(50)) s += QChar(u'0' + Int(0, 9));
                }
                return s;
            case 5:
                // Between 300 and 20000 characters, each a digit, a Latin letter, a Cyrillic code
                // point or a space at equal odds.
                for (int n = Int(300, 20000); n > 0; --n) {
                    const int kind = Int(0, 3);
                    s += kind == 0   ? QChar(u'0' + Int(0, 9))
                         : kind == 1 ? QChar(u'a' + Int(0, 25))
                         : kind == 2 ? Cyrillic()
                                     : QChar(u' ');
                }
                return s;
            case 6:
                // Texts outside plain digits and letters: a surrogate pair, a lone surrogate, a
                // letter with a combining mark, and digits from other scripts.
                return Pick<QString>({QString::fromUtf8("😀"), QString(QChar(0xD800)),
                                      QString::fromUtf8("e\u0301"), QString::fromUtf8("٣٤٥"),
                                      QString::fromUtf8("１２３")});
            case 7:
                // One lowercase Latin letter; KeyIntoSomething sends it with its own key code.
                return QString(QChar(u'a' + Int(0, 25)));
            default:
                return QString(QChar(u'0' + Int(0, 9)));
        }
    }

  private:
    // Seeded once in the constructor and never reseeded, which is what makes a seed repeat a run.
    std::mt19937_64 engine_;
};

// Who did what during one event, as the program's own controls report it.
struct Logged {
    // Which of the program's own signals fired during the current event. Listen appends an entry
    // for each, and CheckAfter and CheckPredictions read them in the order they came.
    enum Kind {
        EnterLevel,
        EnterValue,
        DblClick,
        Scroll,
        SliderUp,
        SliderLostFocus,
        Check2,
        Check1,
        Option1,
        Option2,
        Font,
        Palette,
        Pick,
        ListSelection,
    };
    // Implicit, so the Listen lambdas can push `{Logged::EnterLevel}` by brace initialisation. The
    // index is the field or slider number 0..3 where the kind has one.
    Logged(Kind k, int i = 0) : kind(k), index(i) {}
    Kind kind;
    int index;
    // Set only for Palette entries, pos only for Pick entries; the other kinds leave both at zero.
    QPoint pixel;
    QPointF pos;
};

// Kinds whose outcome CheckPredictions can compute from the state before the event. Check1
// predicts the sample's colours rather than ShownColor. Double clicks, slider scrolls and releases
// are checked only by the general rules.
bool Predicts(Logged::Kind kind) {
    switch (kind) {
        case Logged::EnterLevel:
        case Logged::EnterValue:
        case Logged::Check1:
        case Logged::Option1:
        case Logged::Option2:
        case Logged::Font:
        case Logged::Palette:
        case Logged::Pick:
        case Logged::ListSelection:
            return true;
        default:
            return false;
    }
}

// Drives the shown Form1 event by event. It holds every random answer the program gets from the
// platform, and a model of what the value fields must show: their flash, text typed by the user,
// and the brightness field. That model carries over from one event to the next.
class Storm : public QObject {
    Q_OBJECT
  public:
    // Must be built after the form is shown: it reads the brightness field's text and the
    // desktop's size, and it replaces the clipboard, the timers' interval, the cursor, the
    // snapshots and the font platform before the first event.
    Storm(Form1& f, quint64 seed) : f_(f), dice_(seed), seed_(seed) {
        // One copy in ten is refused, drawn from the same dice so that a seed repeats the refusals
        // too.
        clipboard_.takes = [this] { return !dice_.Chance(10); };
        f_.Values().SetClipboard(clipboard_);
        // Both timers get the hour interval, so they fire only through Tick.
        f_.Timer1->setInterval(kStormClock);
        f_.Timer2->setInterval(kStormClock);
        // The preview takes the pointer's place from cursor_, which PreviewEvent and
        // ClickSomewhere set before they press or move. A drag's travel is therefore the storm's
        // choice, not where the real pointer is.
        f_.Preview().CursorSource = [this] { return cursor_; };
        // Each capture gets a picture from NextSnapshot: none, a solid one, or one of three
        // coordinate-coded ones.
        f_.Capture().SetSnapshotSource([this] { return NextSnapshot(); });
        FontPlatform& font = f_.PreviewHandlers().Module1.Platform;
        // The screen's vertical resolution is drawn anew each time the font code asks for it.
        font.ScreenDotsPerInchY = [this] { return dice_.Pick({72.0, 96.0, 120.0, 144.0}); };
        font.ChooseFont = [this](FontRequest& request) { return AnswerFont(request); };
        // The current function is copied first and captured by value; capturing font.RealisedFace
        // itself would make the wrapper call itself.
        const auto realised = font.RealisedFace;
        // One face in five cannot be made: nullopt is answered without asking the real function.
        font.RealisedFace = [this, realised](const LogicalFont& logical) {
            return dice_.Chance(20) ? std::nullopt : realised(logical);
        };
        // Connected before the first event, so every signal of the run reaches log_.
        Listen();
        // Canonical(3) returns this text rather than computing it, so it must start as what the
        // form shows.
        brightnessText_ = f_.Text1[3]->text();

        // The whole desktop at ratio 1, a small picture of 123 by 77, and twice the desktop's
        // pixels at ratio 2, covering the same desktop area on a denser screen.
        snapshots_ << Encoded(QGuiApplication::primaryScreen()->virtualGeometry().size(), 1.0)
                   << Encoded({123, 77}, 1.0)
                   << Encoded(QGuiApplication::primaryScreen()->virtualGeometry().size() * 2, 2.0);
    }

    // Sends `events` random events, checking after each; false at the first broken rule.
    bool Run(int events) {
        // Events are numbered from 1, as Note and Report print them.
        for (event_ = 1; event_ <= events; ++event_) {
            // Taken before the per-event state below is cleared, so Before holds the storm's model
            // as the previous event left it.
            const Before before = Take();
            log_.clear();
            keysTo_ = nullptr;
            sampleEdited_ = false;
            expected_.reset();
            flashTicked_ = false;
            // CheckAfter reads a field that is no longer modified as written by the program during
            // this event. Typing sets the flag again, so typed text never counts as a write.
            for (int i = 0; i < 8; ++i) Field(i)->setModified(true);  // a write from code clears it
            Act();
            // A menu the event opened is used or closed now, so the next event does not land on
            // it.
            DismissPopup();
            // The program catches up before the check, so that what an event sets off later
            // (painting, activation, focus, deletions) counts to it.
            QCoreApplication::processEvents();
            // processEvents leaves the deletions posted by deleteLater waiting; sending them here
            // means a window closed with deletion is gone before the check.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Only the first broken rule is kept in failure_, and the run stops after the event
            // that broke it.
            CheckAfter(before);
            if (!failure_.isEmpty()) return false;
        }
        return true;
    }

    // Gives the seed, the event number, the first failure, and at most the last 25 notes, so the
    // failing run can be repeated and the lead-up read.
    QString Report() const {
        QString report = QStringLiteral("storm seed %1, event %2 of the run: %3\nlast events:\n")
                             .arg(seed_)
                             .arg(event_)
                             .arg(failure_);
        for (const QString& line : history_) report += QStringLiteral("  ") + line + u'\n';
        report += QStringLiteral("repeat with PIGMIK_STORM_SEED=%1").arg(seed_);
        return report;
    }

    // Presses, releases, moves and wheel turns count one each; a key sent by Key counts two, its
    // press and its release.
    int LowLevelEvents() const { return lowLevel_; }
    int Copies() const { return clipboard_.copies; }

  private:
    // The state as it was before one event. flashing, flashIndex, saved and entered are the
    // storm's own model, not values read from the program.
    struct Before {
        ColorValue shown;
        std::array<int, 4> sliders;
        std::array<QString, 8> texts;
        ColorValue sampleFore, sampleBack;
        QString sampleText;
        // The storm's model of the flash: whether one was running, on which value field 0..3, and
        // the text it will restore.
        bool flashing;
        int flashIndex;
        QString saved;
        ColorValue entered;
    };

    // The level fields are 0..3, the value fields 4..7.
    TextField* Field(int i) const { return i < 4 ? f_.Text1[i] : f_.Text2[i - 4]; }

    // Copies by value, so later changes to the model during CheckAfter do not reach it.
    Before Take() const {
        Before b;
        b.shown = f_.ShownColor;
        for (int i = 0; i < 4; ++i) b.sliders[i] = f_.Slider1[i]->value();
        for (int i = 0; i < 8; ++i) b.texts[i] = Field(i)->text();
        b.sampleFore = f_.Preview().Text1ForeColor();
        b.sampleBack = f_.Preview().Text1BackColor();
        b.sampleText = f_.Preview().Text1->toPlainText();
        b.flashing = flashing_;
        b.flashIndex = flashIndex_;
        b.saved = saved_;
        b.entered = entered_;
        return b;
    }

    // Keeps the last 25 events for Report. With tracing on, each line is flushed at once, so a
    // crash still leaves the event that caused it on the screen.
    void Note(const QString& what) {
        if (trace_) {
            std::printf("#%d %s\n", event_, qPrintable(what));
            std::fflush(stdout);
        }
        history_.push_back(QStringLiteral("#%1 %2").arg(event_).arg(what));
        if (history_.size() > 25) history_.pop_front();
    }

    // Only the first broken rule is kept; later ones in the same check are dropped.
    void Expect(bool ok, const QString& what) {
        if (!ok && failure_.isEmpty()) failure_ = what;
    }

    // Writes the name and both values through QDebug into failure_, so the report shows what was
    // found and what was due.
    template <typename T>
    void ExpectEqual(const T& actual, const T& expected, const QString& what) {
        if (actual == expected) return;
        QDebug(&failure_) << what << "is" << actual << "but should be" << expected;
        if (failure_.isEmpty()) failure_ = what;
    }

    // ----- the program's own reports of what the user did

    void Listen() {
        // Each of the four rows connects one level field, one value field and one slider.
        for (int i = 0; i < 4; ++i) {
            // The level fields log no index: an Enter in any of them makes CheckPredictions read
            // all four typed levels together.
            connect(f_.Text1[i], &TextField::KeyUp, this, [this](int key) {
                if (key == Qt::Key_Return || key == Qt::Key_Enter)
                    log_.push_back({Logged::EnterLevel});
            });
            // The index tells CheckPredictions which value field's text the Enter read.
            connect(f_.Text2[i], &TextField::KeyUp, this, [this, i](int key) {
                if (key == Qt::Key_Return || key == Qt::Key_Enter)
                    log_.push_back({Logged::EnterValue, i});
            });
            // Both the double click and Ctrl+C log DblClick, so the flash model in CheckAfter
            // handles them alike.
            connect(f_.Text2[i], &TextField::DblClick, this, [this, i] {
                log_.push_back({Logged::DblClick, i});
            });
            // Ctrl+C with nothing selected copies as the double click does.
            connect(f_.Text2[i], &TextField::CopyAll, this, [this, i] {
                log_.push_back({Logged::DblClick, i});
            });
            // A scroll makes the refresh slider-driven, so CheckAfter then requires the brightness
            // field to be rewritten as well.
            connect(f_.Slider1[i], &Slider::Scroll, this, [this, i] {
                log_.push_back({Logged::Scroll, i});
            });
            // A release or a loss of focus on slider 3 resets the brightness, which frees Text1(3)
            // from having to show minus the slider's value.
            connect(f_.Slider1[i], &Slider::MouseUp, this, [this, i] {
                log_.push_back({Logged::SliderUp, i});
            });
            connect(f_.Slider1[i], &Slider::LostFocus, this, [this, i] {
                log_.push_back({Logged::SliderLostFocus, i});
            });
        }
        // The letter-case switch: CheckAfter expects the hexadecimal field rewritten in the new
        // case.
        connect(f_.Check2, &QPushButton::clicked, this,
                [this] { log_.push_back({Logged::Check2}); });
        connect(f_.Check1, &QPushButton::clicked, this,
                [this] { log_.push_back({Logged::Check1}); });
        connect(f_.Option1, &QPushButton::clicked, this,
                [this] { log_.push_back({Logged::Option1}); });
        connect(f_.Option2, &QPushButton::clicked, this,
                [this] { log_.push_back({Logged::Option2}); });
        connect(f_.Command1, &QPushButton::clicked, this,
                [this] { log_.push_back({Logged::Font}); });
        // The program's own pixel is logged, so the prediction uses the place the palette
        // computed, not where the storm pressed.
        connect(f_.Picture2, &PictureBox::MouseDown, this, [this](Qt::MouseButton, QPoint pixel) {
            Logged entry{Logged::Palette};
            entry.pixel = pixel;
            log_.push_back(entry);
        });
        // Fires on every change of selection, including one made by keys or by a drag.
        connect(f_.List1, &QListWidget::itemSelectionChanged, this,
                [this] { log_.push_back({Logged::ListSelection}); });
    }

    // Finds the capture window among the top-level widgets, or null. The first time it finds one,
    // it also connects its picture's presses to the log.
    Form2* CaptureWindow() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* form2 = qobject_cast<Form2*>(w)) {
                // form2Heard_ keeps the connection from being made twice, which would log every
                // pick twice.
                if (!form2Heard_) {
                    form2Heard_ = true;
                    connect(form2->Picture1, &SnapshotPicture::MouseDown, this,
                            [this](QPointF pos) {
                                Logged entry{Logged::Pick};
                                entry.pos = pos;
                                log_.push_back(entry);
                            });
                }
                return form2;
            }
        }
        return nullptr;
    }

    // The first About window among the top-level widgets, or null when none exists.
    about* AboutWindow() const {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* a = qobject_cast<about*>(w)) return a;
        }
        return nullptr;
    }

    // ----- the platform stand-ins, answering at random

    static QImage Encoded(QSize size, qreal ratio) {
        // Each pixel encodes where it lies: red is x's low byte, green is y's low byte, and blue
        // holds x's and y's next bits. The point (300, 20) gets qRgb(44, 20, 16), so a picked
        // colour shows which pixel was read.
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                line[x] = qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | ((y >> 8) & 0xF));
        }
        // The ratio-2 picture stands for a screen at device-pixel ratio 2, where the pick must
        // multiply logical positions by 2.
        image.setDevicePixelRatio(ratio);
        return image;
    }

    // Draws 0..14 give no picture, 15..29 a solid picture of random size and colour, and the other
    // 70 one of the three coded pictures.
    QImage NextSnapshot() {
        const int r = dice_.Int(0, 99);
        if (r < 15) return {};  // the window system gives no picture
        if (r < 30) {
            QImage solid(dice_.Int(1, 900), dice_.Int(1, 700), QImage::Format_RGB32);
            solid.fill(QColor::fromRgb(static_cast<QRgb>(dice_.Int(0, 0xFFFFFF))));
            return solid;
        }
        // Returned by value; QImage shares its data, so the picture kept in snapshots_ is not
        // changed by what the capture does with it.
        return dice_.PickFrom(snapshots_);
    }

    // Answers the font chooser: one call in twenty throws, 30 in 100 cancel, and the rest confirm
    // with values drawn well outside the usual ranges.
    bool AnswerFont(FontRequest& request) {
        // Cleared first, so a throw or a cancel leaves it false and CheckPredictions expects the
        // old text colour.
        fontConfirmed_ = false;
        const int r = dice_.Int(0, 99);
        if (r < 5) throw std::runtime_error("the chooser failed");
        if (r < 35) return false;  // cancelled
        request.Font.FaceName = dice_.Pick<QString>(
            {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Sans"),
             QStringLiteral("Courier New"), QStringLiteral("Times New Roman"), QString(),
             QStringLiteral("   "), QStringLiteral("Шрифт, которого нет"), QString(400, u'Ж'),
             QStringLiteral("a\tb\nc")});
        // Sizes from negative to 1 << 30; the preview check holds the sample's size to 1..1638
        // whatever is chosen.
        request.PointSize = dice_.Pick({-10, 0, 9, 80, 100, 105, 240, 720, 16380, 16390, 1 << 30});
        // Zero half the time, otherwise any byte value, not only 0 and 1.
        request.Font.Italic = static_cast<std::uint8_t>(dice_.Int(0, 255) * dice_.Int(0, 1));
        request.Font.Underline = static_cast<std::uint8_t>(dice_.Int(0, 1));
        request.Font.StrikeOut = static_cast<std::uint8_t>(dice_.Int(0, 1));
        request.Font.Weight = dice_.Pick({0, 400, 700, 1000, -5, 5000});
        request.Font.Height = dice_.Int(-200, 200);
        request.FontType = static_cast<std::uint16_t>(dice_.Int(0, 0xFFFF));
        // One colour in five is a raw 32-bit draw, which can set bits above the 24 of a colour or
        // turn negative as an int. The prediction keeps only the low 24 bits.
        request.Color = static_cast<ColorValue>(
            dice_.Chance(20) ? static_cast<int>(std::mt19937(dice_.Int(0, 1 << 30))())
                             : dice_.Int(0, 0xFFFFFF));
        fontConfirmed_ = true;
        // Kept for CheckPredictions, which compares it masked to 24 bits with the sample's text
        // colour.
        fontColor_ = request.Color;
        return true;
    }

    // ----- sending events as the user's hand and keyboard would

    void Activate(QWidget* window) {
        // No activation event is sent when the window is already active, which keeps the event
        // stream smaller.
        if (QApplication::activeWindow() == window) return;
        window->activateWindow();
        // The activation is delivered before the event that needed it.
        QCoreApplication::processEvents();
    }

    // Every low-level event goes through these helpers, so lowLevel_ counts what the widgets
    // received.
    void Press(QWidget* w, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) {
        QTest::mousePress(w, b, m, p);
        ++lowLevel_;
    }
    void Release(QWidget* w, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) {
        QTest::mouseRelease(w, b, m, p);
        ++lowLevel_;
    }
    // A move with a button held; a move without one only hovers.
    void Move(QWidget* w, QPoint p, Qt::MouseButtons held) {
        // Sent directly rather than through QTest, so the held buttons can be given as they are
        // during a drag.
        QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, held,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        ++lowLevel_;
    }

    void Click(QWidget* w, QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m, bool twice) {
        // A press can close or delete the widget, so each later step first checks that it is still
        // there.
        QPointer<QWidget> guard(w);
        Press(w, b, m, p);
        if (guard) Release(w, b, m, p);
        // The second click is skipped when the first one hid the widget, as a hand could not click
        // it again.
        if (!twice || !guard || !w->isVisible()) return;
        // Counted as one event, and followed by a release of its own.
        QTest::mouseDClick(w, b, m, p);
        ++lowLevel_;
        if (guard) Release(w, b, m, p);
    }

    void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers m, const QString& text) {
        QTest::sendKeyEvent(QTest::Click, w, key, text, m);
        lowLevel_ += 2;
    }

    // Enter held down: the presses repeat, and only the last release is no repeat.
    void HeldKey(QWidget* w, Qt::Key key) {
        // Return and Enter carry the same text on each press and release.
        const QString text = QString(QChar::fromLatin1(QTest::keyToAscii(key)));
        QPointer<QWidget> guard(w);
        // Two to five rounds, stopped as soon as the widget is gone, for instance when an Enter
        // closed its window.
        for (int n = dice_.Int(2, 5); n > 0 && guard; --n) {
            // Every press but the last is marked as a repeat. With n = 3 the rounds are repeat,
            // repeat, then the plain one.
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, n > 1);
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, n > 1);
            if (guard) QApplication::sendEvent(w, &release);
            lowLevel_ += 2;
        }
    }

    // The windows the user can reach: the snapshot covers everything while it is shown.
    QList<QWidget*> Reachable() {
        // While the snapshot is shown it is the only window the user can reach.
        Form2* form2 = CaptureWindow();
        // Returning early keeps the main window and the preview out of reach during a capture.
        if (form2 && form2->isVisible()) return {form2};
        QList<QWidget*> windows;
        if (f_.isVisible()) windows << &f_;
        windows << &f_.Preview();
        if (about* a = AboutWindow(); a && a->isVisible()) windows << a;
        return windows;
    }

    static QList<QWidget*> VisibleParts(QWidget* window) {
        // The window itself comes first, so the list is never empty. Hidden and zero-sized
        // children are left out, since no click can reach them.
        QList<QWidget*> parts{window};
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->isVisible() && w->width() > 0 && w->height() > 0) parts << w;
        }
        return parts;
    }

    QPoint PointIn(const QWidget* w) {
        // A widget of zero width or height gives 0 in that direction instead of an empty range.
        return {dice_.Int(0, std::max(0, w->width() - 1)),
                dice_.Int(0, std::max(0, w->height() - 1))};
    }

    // ----- the events

    void Act() {
        // A held button takes the next events in turn: one key, then the release.
        if (hold_.widget) return GoOnHolding();
        // The flash can end at any event, even while a capture is shown, because this is tried
        // before the snapshot.
        if (f_.Timer2->isActive() && dice_.Chance(12)) {
            TickFlash();
            return;
        }
        Form2* form2 = CaptureWindow();
        if (form2 && form2->isVisible()) {
            ActOnSnapshot(form2);
            return;
        }
        // Timer1 runs only while a capture waits with every window hidden, so seven events in ten
        // end the wait.
        if (f_.Timer1->isActive() && dice_.Chance(70)) {
            Note(QStringLiteral("Timer1 ticks"));
            Tick(f_.Timer1);
            return;
        }
        // Draws meant for the main window fall through to the next branch that needs no main
        // window. With the main window hidden, a draw of 20 types keys and a draw of 60 goes to
        // the preview.
        const bool main = f_.isVisible();
        // The odds out of 100: 15 click, 3 hold, 4 double click, 30 keys, 6 slider drag, 3 wheel,
        // 6 list, 5 swatch, 4 palette, 3 view, 4 option, 3 Command1, 2 Command4, 8 preview and 4
        // About.
        const int r = dice_.Int(0, 99);
        // `return f();` on void functions keeps each branch to one line; each event is exactly one
        // of these calls.
        if (r < 15) return ClickSomewhere();
        if (r < 18) return HoldWhileTyping();
        if (r < 22 && main) return DoubleClickValue();
        if (r < 52) return KeyIntoSomething();
        if (r < 58 && main) return DragSlider();
        if (r < 61 && main) return WheelSomewhere();
        if (r < 67 && main) return ListEvent();
        if (r < 72 && main) return ClickSwatch();
        if (r < 76 && main) return PressPalette();
        if (r < 79 && main) return SwitchView();
        if (r < 83 && main) return ClickOneOf({f_.Option1, f_.Option2, f_.Check1, f_.Check2});
        if (r < 86 && main) return ClickOneOf({f_.Command1});
        if (r < 88 && main) return ClickOneOf({f_.Command4});
        if (r < 96) return PreviewEvent();
        return AboutEvent();
    }

    void ClickSomewhere() {
        // A click can land on any window the user can reach, even one of the other windows.
        QWidget* window = dice_.PickFrom(Reachable());
        Activate(window);
        QWidget* part = dice_.PickFrom(VisibleParts(window));
        const QPoint inWindow = part->mapTo(window, PointIn(part));
        // The deepest child under the point gets the click, which may be a child covering the part
        // that was drawn.
        QWidget* receiver = window->childAt(inWindow);
        if (!receiver) receiver = window;
        const Qt::MouseButton button = dice_.Button();
        const Qt::KeyboardModifiers mods = dice_.Modifiers();
        const bool twice = dice_.Chance(20);
        Note(QStringLiteral("%1 %2 on %3 at %4,%5")
                 .arg(twice ? "double click" : "click")
                 .arg(button)
                 .arg(receiver->objectName().isEmpty() ? receiver->metaObject()->className()
                                                       : receiver->objectName())
                 .arg(inWindow.x())
                 .arg(inWindow.y()));
        // A press on the sample may start a move of the preview, so the cursor the preview asks
        // for is set to this point first.
        if (receiver == f_.Preview().Text1->viewport()) {
            cursor_ = receiver->mapToGlobal(receiver->mapFrom(window, inWindow));
        }
        Click(receiver, receiver->mapFrom(window, inWindow), button, mods, twice);
    }

    // A button held down somewhere while a key goes to the focused control: the press, the key
    // and the release are three events of their own.
    void HoldWhileTyping() {
        // The press is this event; GoOnHolding sends the key as the next event and the release as
        // the one after.
        QWidget* window = dice_.PickFrom(Reachable());
        Activate(window);
        QWidget* part = dice_.PickFrom(VisibleParts(window));
        const QPoint inWindow = part->mapTo(window, PointIn(part));
        QWidget* receiver = window->childAt(inWindow);
        if (!receiver) receiver = window;
        // hold_.widget is a QPointer, so a widget deleted while the button is down reads as null.
        hold_ = {receiver, receiver->mapFrom(window, inWindow), dice_.Button(), false};
        Note(QStringLiteral("hold %1 down on %2 at %3,%4")
                 .arg(hold_.button)
                 .arg(receiver->objectName().isEmpty() ? receiver->metaObject()->className()
                                                       : receiver->objectName())
                 .arg(inWindow.x())
                 .arg(inWindow.y()));
        Press(receiver, hold_.button, {}, hold_.at);
    }

    void GoOnHolding() {
        // No key is sent while the snapshot covers everything; the button is let go at once
        // instead.
        if (!hold_.keyed && !CaptureShown()) {
            hold_.keyed = true;
            KeyIntoSomething();
            return;
        }
        Note(QStringLiteral("let go of button %1").arg(hold_.button));
        // A widget that is gone gets no release; hold_ is cleared either way, so the next event is
        // free.
        if (hold_.widget) Release(hold_.widget, hold_.button, {}, hold_.at);
        hold_ = {};
    }

    bool CaptureShown() {
        const Form2* form2 = CaptureWindow();
        return form2 && form2->isVisible();
    }

    void DoubleClickValue() {
        // Any of the four value fields, with the left button and a real double click, so a copy is
        // attempted each time.
        TextField* field = f_.Text2[dice_.Int(0, 3)];
        Activate(&f_);
        Note(QStringLiteral("double click %1").arg(field->objectName()));
        Click(field, PointIn(field), Qt::LeftButton, {}, true);
    }

    void ClickOneOf(std::initializer_list<QPushButton*> buttons) {
        QPushButton* button = dice_.Pick(buttons);
        Activate(&f_);
        Note(QStringLiteral("click %1").arg(button->objectName()));
        Click(button, PointIn(button), Qt::LeftButton, Qt::NoModifier, false);
    }

    QWidget* KeyTarget() {
        QList<QWidget*> targets;
        for (QWidget* window : Reachable()) {
            for (QWidget* w : VisibleParts(window)) {
                // Only enabled widgets that take focus by Tab, as the user could reach them from
                // the keyboard.
                if (w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) targets << w;
            }
        }
        // The fields more often than the rest.
        if (f_.isVisible() && dice_.Chance(50)) {
            // Half the time, while the main window shows, a level or value field is taken
            // directly, so typed values are common. This field may not be in targets.
            return dice_.Chance(50) ? static_cast<QWidget*>(f_.Text1[dice_.Int(0, 3)])
                                    : static_cast<QWidget*>(f_.Text2[dice_.Int(0, 3)]);
        }
        // Null only when no reachable window has a control that takes focus; KeyIntoSomething then
        // sends nothing.
        return targets.isEmpty() ? nullptr : dice_.PickFrom(targets);
    }

    void KeyIntoSomething() {
        QWidget* target = KeyTarget();
        if (!target) return;
        Activate(target->window());
        // The keys go to whatever the focus really settled on, such as a focus proxy, not
        // necessarily to the target.
        target->setFocus(Qt::MouseFocusReason);
        QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : target;
        // Only the widget that got the keys may change its own text during this event; CheckAfter
        // fails any other field whose text changed.
        keysTo_ = w;
        // Keys in the sample or the grip may change the sample's text, so CheckPreview does not
        // hold it to the old text.
        sampleEdited_ = w == f_.Preview().Text1 || w == f_.Preview().Text2;
        const QString name =
            w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
        const int r = dice_.Int(0, 99);
        // Draws 0..34 type a text, 35..39 hold Enter, and the other 60 send one stroke from the
        // list below.
        if (r < 35) {
            const QString text = dice_.Text();
            Note(QStringLiteral("type %1 characters into %2: %3")
                     .arg(text.size())
                     .arg(name)
                     .arg(text.left(40).toHtmlEscaped()));
            // A single ASCII letter or digit is sent with its own key code, since Qt's key codes
            // for A..Z and 0..9 equal the uppercase characters: "k" goes as Qt::Key_K with text
            // "k". Any other text goes as Qt::Key_unknown.
            const Qt::Key key =
                text.size() == 1 && text[0].isLetterOrNumber() && text[0].unicode() < 128
                    ? Qt::Key(text[0].toUpper().unicode())
                    : Qt::Key_unknown;
            Key(w, key, Qt::NoModifier, text);
            return;
        }
        // Enter held down, with its repeats, so a refresh can be asked for several times in one
        // event.
        if (r < 40) {
            Note(QStringLiteral("hold Enter in %1").arg(name));
            HeldKey(w, dice_.Pick({Qt::Key_Return, Qt::Key_Enter}));
            return;
        }
        struct Stroke {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
        };
        // Plain Return is listed twice, so it comes 2 times in 29 and is the likeliest single
        // stroke.
        const Stroke stroke = dice_.Pick<Stroke>({
            {Qt::Key_Return, {}},
            {Qt::Key_Return, {}},
            {Qt::Key_Enter, {}},
            {Qt::Key_Return, Qt::ShiftModifier},
            {Qt::Key_Up, {}},
            {Qt::Key_Down, {}},
            {Qt::Key_Left, {}},
            {Qt::Key_Right, {}},
            {Qt::Key_PageUp, {}},
            {Qt::Key_PageDown, {}},
            {Qt::Key_Home, {}},
            {Qt::Key_End, {}},
            {Qt::Key_Tab, {}},
            {Qt::Key_Backtab, Qt::ShiftModifier},
            {Qt::Key_Space, {}},
            {Qt::Key_Escape, {}},
            {Qt::Key_Backspace, {}},
            {Qt::Key_Delete, {}},
            {Qt::Key_Insert, {}},
            {Qt::Key_F1, {}},
            {Qt::Key_A, Qt::ControlModifier},
            {Qt::Key_C, Qt::ControlModifier},
            {Qt::Key_V, Qt::ControlModifier},
            {Qt::Key_X, Qt::ControlModifier},
            {Qt::Key_Z, Qt::ControlModifier},
            {Qt::Key_Y, Qt::ControlModifier},
            {Qt::Key_Space, Qt::ControlModifier},
            {Qt::Key_Left, Qt::ShiftModifier},
            {Qt::Key_Home, Qt::ShiftModifier},
        });
        // Keys with no ASCII character, such as the arrows, are sent with empty text.
        const char ascii = QTest::keyToAscii(stroke.key);
        Note(QStringLiteral("key %1 (modifiers %2) in %3")
                 .arg(QKeySequence(stroke.key).toString())
                 .arg(stroke.mods.toInt())
                 .arg(name));
        Key(w, stroke.key, stroke.mods, ascii ? QString(QChar::fromLatin1(ascii)) : QString());
    }

    void DragSlider() {
        // The brightness slider is dragged as often as each component slider.
        Slider* s = f_.Slider1[dice_.Int(0, 3)];
        Activate(&f_);
        // Mostly the left button, but Button() can also give the left one.
        const Qt::MouseButton button = dice_.Chance(85) ? Qt::LeftButton : dice_.Button();
        // Seven drags in ten start on the thumb, so most of them move the value; the rest press on
        // the groove.
        const QPoint start = dice_.Chance(70) ? HandleRect(s).center() : PointIn(s);
        Note(QStringLiteral("drag %1 with button %2 from %3,%4")
                 .arg(s->objectName())
                 .arg(button)
                 .arg(start.x())
                 .arg(start.y()));
        Press(s, button, Qt::NoModifier, start);
        QPoint at = start;
        // Zero to eight moves, each adding to the last, so the drag can leave the slider far
        // behind.
        for (int n = dice_.Int(0, 8); n > 0; --n) {
            at += QPoint(dice_.Int(-20, 20), dice_.Int(-120, 120));
            Move(s, at, button);
        }
        Release(s, button, Qt::NoModifier, at);
    }

    void WheelSomewhere() {
        // Slider1[3] is listed twice, so the brightness slider gets two draws in eight.
        QWidget* w =
            dice_.Pick<QWidget*>({f_.Slider1[0], f_.Slider1[1], f_.Slider1[2], f_.Slider1[3],
                                  f_.Slider1[3], f_.List1->viewport(), f_.Text2[0], f_.Text1[1]});
        // A wheel on the list while it is hidden is skipped, leaving the event empty.
        if (!w->isVisible()) return;
        Activate(&f_);
        const int steps = dice_.Pick({-3, -1, 1, 2, 5});
        const QPoint p = PointIn(w);
        Note(QStringLiteral("wheel %1 on %2").arg(steps).arg(w->objectName()));
        // 120 units of angle are one notch: steps = -3 turns the wheel by -360.
        QWheelEvent wheel(p, w->mapToGlobal(p), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
        ++lowLevel_;
    }

    void ListEvent() {
        QListWidget* list = f_.List1;
        // Shows the list instead when it is hidden, so the draw still yields an event.
        if (!list->isVisible()) return SwitchView();
        Activate(&f_);
        const int r = dice_.Int(0, 99);
        // Draws 0..44 send a key, 45..84 a click on a row, and the rest a drag through the list.
        if (r < 45) {
            list->setFocus(Qt::MouseFocusReason);
            keysTo_ = list;
            const Qt::Key key = dice_.Pick({Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp,
                                            Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End, Qt::Key_C,
                                            Qt::Key_M, Qt::Key_W, Qt::Key_Space});
            const Qt::KeyboardModifiers mods =
                dice_.Chance(15) ? Qt::ControlModifier : Qt::KeyboardModifiers();
            Note(QStringLiteral("key %1 in List1 (modifiers %2)")
                     .arg(QKeySequence(key).toString())
                     .arg(mods.toInt()));
            const char ascii = QTest::keyToAscii(key);
            // The key's character is sent in lower case, as an unshifted key gives it.
            Key(list, key, mods, ascii ? QString(QChar::fromLatin1(ascii)).toLower() : QString());
            return;
        }
        // The row is scrolled into view first, so its centre lies inside the viewport.
        const int row = dice_.Int(0, list->count() - 1);
        list->scrollToItem(list->item(row));  // as the user scrolls to it
        const QPoint at = list->visualItemRect(list->item(row)).center();
        if (r < 85) {
            const Qt::MouseButton button = dice_.Chance(80) ? Qt::LeftButton : dice_.Button();
            const Qt::KeyboardModifiers mods = dice_.Modifiers();
            Note(QStringLiteral("click %1 on List1 row %2 (modifiers %3)")
                     .arg(button)
                     .arg(row)
                     .arg(mods.toInt()));
            Click(list->viewport(), at, button, mods, dice_.Chance(10));
            // Only a left click predicts the row's colour; any other button leaves the prediction
            // to the general rules.
            if (button == Qt::LeftButton) expected_ = ItemData(row);
            return;
        }
        // A drag through the list: the entry under the release is picked.
        Note(QStringLiteral("drag through List1 from row %1").arg(row));
        // The drag starts on the row that was scrolled into view, and its moves follow one by one.
        Press(list->viewport(), Qt::LeftButton, {}, at);
        QPoint p = at;
        for (int n = dice_.Int(1, 6); n > 0; --n) {
            p.ry() += dice_.Int(-40, 40);
            // Each step stays one pixel inside the viewport, so the release always lands on an
            // entry or the space below the last one.
            p.ry() = std::clamp(p.y(), 1, list->viewport()->height() - 2);
            Move(list->viewport(), p, Qt::LeftButton);
        }
        Release(list->viewport(), Qt::LeftButton, {}, p);
    }

    ColorValue ItemData(int row) const {
        // Each row carries its colour under kItemDataRole, which is what a pick must make current.
        return f_.List1->item(row)->data(ColorViews::kItemDataRole).toInt();
    }

    void ClickSwatch() {
        if (!f_.Picture3->isVisible()) return SwitchView();
        Activate(&f_);
        // Labels are numbered from 1, the cells from 0, so Label1 is CellRect(0).
        const int label = dice_.Int(1, SwatchGrid::kCells);
        const SwatchGrid::Rect r = SwatchGrid::CellRect(label - 1);
        // The cell's centre, placed past the picture's frame.
        const QPoint at = f_.Picture3->contentsRect().topLeft() +
                          QPoint(r.left + r.width / 2, r.top + r.height / 2);
        Note(QStringLiteral("click Label%1").arg(label));
        Click(f_.Picture3, at, Qt::LeftButton, Qt::NoModifier, false);
        // The colour is predicted only at device-pixel ratio 1.0; at other ratios the click is
        // still sent, and the general rules check it.
        if (f_.devicePixelRatioF() == 1.0)
            expected_ = SwatchGrid::Cells()[static_cast<std::size_t>(label - 1)].value;
    }

    void PressPalette() {
        if (!f_.Picture2->isVisible()) return SwitchView();
        Activate(&f_);
        // Presses land anywhere inside the frame, including the border around the picture, where a
        // press must change nothing.
        const QRect inside = f_.Picture2->contentsRect();
        const QPoint at(dice_.Int(inside.left(), inside.right()),
                        dice_.Int(inside.top(), inside.bottom()));
        const Qt::MouseButton button = dice_.Button();
        Note(QStringLiteral("press %1 on Picture2 at %2,%3").arg(button).arg(at.x()).arg(at.y()));
        Press(f_.Picture2, button, {}, at);
        // A move between press and release at times, to see that the colour follows the press and
        // not the move.
        if (dice_.Chance(30)) Move(f_.Picture2, at + QPoint(dice_.Int(-30, 30), 5), button);
        Release(f_.Picture2, button, {}, at);
        // The press's place inside the frame is the pixel of the picture the palette reads.
        const QPoint pixel = at - inside.topLeft();
        const QImage& image = f_.Picture2->Image();
        // Only a press inside the picture and at ratio 1.0 makes a prediction here;
        // Logged::Palette covers presses on the border.
        if (f_.devicePixelRatioF() == 1.0 && image.valid(pixel))
            expected_ = FromQColor(image.pixelColor(pixel));
    }

    void SwitchView() {
        Activate(&f_);
        // One of the three view options, chosen at random even when it is already selected.
        QRadioButton* option = dice_.Pick({f_.Option4, f_.Option5, f_.Option6});
        Note(QStringLiteral("click %1").arg(option->objectName()));
        // x = 5 keeps the click near the left end of the option, on its indicator.
        Click(option, QPoint(5, option->height() / 2), Qt::LeftButton, {}, false);
    }

    void PreviewEvent() {
        Form3& p = f_.Preview();
        Activate(&p);
        // Draws 0..59 move or resize, 60..79 only hover, 80..89 right click the sample, and the
        // rest clear the sample.
        const int r = dice_.Int(0, 99);
        QWidget* sample = p.Text1->viewport();
        QWidget* grip = p.Text2->viewport();
        if (r < 60) {
            // A move by the sample or a resize by the grip, with any button.
            QWidget* field = dice_.Chance(55) ? sample : grip;
            // Any button can start a move or a resize.
            const Qt::MouseButton button = dice_.Button();
            const QPoint local = PointIn(field);
            // The preview reads this point through CursorSource when the press arrives.
            cursor_ = field->mapToGlobal(local);
            // One drag in seven or so goes far, thousands of pixels, past the 16-bit twips.
            const bool far = dice_.Chance(15);
            Note(QStringLiteral("%1 the preview with button %2%3")
                     .arg(field == sample ? "move" : "resize")
                     .arg(button)
                     .arg(far ? " far away" : ""));
            Press(field, button, {}, local);
            for (int n = dice_.Int(1, 6); n > 0; --n) {
                cursor_ += far ? QPoint(dice_.Int(-1500, 1500), dice_.Int(-1000, 1000))
                               : QPoint(dice_.Int(-40, 40), dice_.Int(-30, 30));
                // The window may travel beyond the 16-bit twips, but it grows only to a size
                // whose painting keeps the storm quick.
                const QPoint corner = p.geometry().topLeft();
                // The sample's move may go anywhere in the large area. The grip's resize stays
                // within 300 pixels before the window's corner and 1500 by 1000 from there: a
                // corner at (100, 100) clamps the cursor to x -200..1299, y -200..799.
                const QRect reach = field == sample
                                        ? QRect(-3000, -3000, 7000, 6000)
                                        : QRect(corner - QPoint(300, 300), QSize(1500, 1000));
                cursor_.setX(std::clamp(cursor_.x(), reach.left(), reach.right()));
                cursor_.setY(std::clamp(cursor_.y(), reach.top(), reach.bottom()));
                // The event's own position changes by only a pixel per step; the preview takes its
                // travel from cursor_.
                Move(field, local + QPoint(n, n), button);
            }
            // The release is sent at the press's place; the window's last position comes from
            // cursor_ as it was left.
            Release(field, button, {}, local);
            return;
        }
        if (r < 80) {
            // The pointer only passes over.
            QWidget* field = dice_.Chance(50) ? sample : grip;
            const QPoint local = PointIn(field);
            cursor_ = field->mapToGlobal(local);
            Note(QStringLiteral("hover over the preview"));
            // A move with no button held; it must not move or resize anything.
            Move(field, local, Qt::NoButton);
            return;
        }
        if (r < 90) {
            // A right click that stays put offers the edit menu.
            const QPoint local = PointIn(sample);
            // Set so that a press that might move the window sees no travel.
            cursor_ = sample->mapToGlobal(local);
            Note(QStringLiteral("right click on the sample"));
            // The edit menu this may open is handled by DismissPopup after the event.
            Click(sample, local, Qt::RightButton, {}, false);
            return;
        }
        // The user clears a sample that has grown long.
        Note(QStringLiteral("clear the sample"));
        // The sample can grow long from typed and pasted text; clearing it keeps painting quick.
        p.Text1->setFocus(Qt::MouseFocusReason);
        keysTo_ = p.Text1;
        // The sample's text changes by the user's own keys, so CheckPreview does not hold it to
        // the old text.
        sampleEdited_ = true;
        Key(p.Text1, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        Key(p.Text1, Qt::Key_Delete, {}, QString());
    }

    void AboutEvent() {
        about* a = AboutWindow();
        // With no About window shown, or at times anyway, Command3 on the main window is clicked
        // instead; a hidden main window leaves the event empty.
        if (!a || !a->isVisible() || dice_.Chance(30)) {
            if (!f_.isVisible()) return;
            Activate(&f_);
            Note(QStringLiteral("click Command3"));
            Click(f_.Command3, PointIn(f_.Command3), Qt::LeftButton, {}, false);
            return;
        }
        // A quarter of the remaining About events close the window directly.
        if (dice_.Chance(25)) {
            Note(QStringLiteral("close the About window"));
            a->close();
            return;
        }
        // Label141 lives on the main window, not on About. Any address the links hand to the
        // desktop reaches the catcher installed in initTestCase.
        ClickLink(dice_.Pick<ClickLabel*>({a->Label9, a->Label10, a->Label3, f_.Label141}));
    }

    void ClickLink(ClickLabel* link) {
        // A hidden link, such as Label141 while the main window is hidden, gets no click.
        if (!link->isVisible()) return;
        Activate(link->window());
        Note(QStringLiteral("click %1").arg(link->objectName()));
        Click(link, PointIn(link), Qt::LeftButton, {}, false);
    }

    void ActOnSnapshot(Form2* form2) {
        // Draws 0..7 send Escape, 8..13 a letter key, and the rest press on the picture.
        const int r = dice_.Int(0, 99);
        if (r < 8) {
            Note(QStringLiteral("Escape on the snapshot"));
            Key(form2, Qt::Key_Escape, {}, QStringLiteral("\x1b"));
            return;
        }
        if (r < 14) {
            Note(QStringLiteral("key on the snapshot"));
            Key(form2, Qt::Key_A, {}, QStringLiteral("a"));
            return;
        }
        const QPoint at = PointIn(form2->Picture1);
        const Qt::MouseButton button = dice_.Button();
        Note(QStringLiteral("press %1 on the snapshot at %2,%3")
                 .arg(button)
                 .arg(at.x())
                 .arg(at.y()));
        // Kept before the press, since the pick may close the window and drop its picture.
        pickedFrom_ = form2->Picture1->Image();
        // A press outside the picture reads this colour, so CheckPredictions expects it there.
        pickBackground_ =
            FromQColor(form2->Picture1->palette().color(form2->Picture1->backgroundRole()));
        Press(form2->Picture1, button, {}, at);
        if (dice_.Chance(20)) Move(form2->Picture1, at + QPoint(7, 9), button);
        Release(form2->Picture1, button, {}, at);
    }

    void Tick(QTimer* timer) {
        // Interval 0 fires the timer at the next round of the event loop.
        timer->setInterval(0);
        // At most 100 rounds; the timer must stop after its own tick, and the check after them
        // fails otherwise.
        for (int n = 0; n < 100 && timer->isActive(); ++n) QCoreApplication::processEvents();
        Expect(!timer->isActive(),
               timer->objectName() + QStringLiteral(" did not stop after its tick"));
        // Back to the hour, so it fires again only through Tick.
        timer->setInterval(kStormClock);
    }

    void TickFlash() {
        Note(QStringLiteral("Timer2 ticks"));
        // Tells CheckAfter that the modelled flash ends at this event and the field gets its saved
        // text back.
        flashTicked_ = true;
        Tick(f_.Timer2);
    }

    void DismissPopup() {
        // The right click on the sample may leave its edit menu open as the active popup.
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) return;
        // Any popup that is not a QMenu is closed with Escape only.
        auto* menu = qobject_cast<QMenu*>(popup);
        QList<QAction*> actions;
        if (menu) {
            for (QAction* a : menu->actions()) {
                if (a->isEnabled() && !a->isSeparator()) actions << a;
            }
        }
        // Half the time an enabled item is chosen; otherwise Escape closes the menu.
        if (!actions.isEmpty() && dice_.Chance(50)) {
            QAction* action = dice_.PickFrom(actions);
            Note(QStringLiteral("  choose %1 in the menu").arg(action->text()));
            // The menu edits the sample, so its text may change during this event.
            sampleEdited_ = true;
            action->trigger();
            popup->close();
        } else {
            Note(QStringLiteral("  Escape closes the menu"));
            // Escape goes to the popup itself, which has the keyboard while open.
            Key(popup, Qt::Key_Escape, {}, QStringLiteral("\x1b"));
        }
    }

    // ----- what must hold

    QString Canonical(int i) const {
        // What field i must show for ShownColor: 0..2 the levels in decimal, 3 the last brightness
        // text a refresh wrote, 4 the whole value in decimal, 5 the hexadecimal, 6 and 7 the
        // names. For 5275647 the levels are 255, 127 and 80, and field 5 shows "FF7F50".
        const ColorValue c = f_.ShownColor;
        switch (i) {
            case 0:
                return QString::number(GetRed(c));
            case 1:
                return QString::number(GetGreen(c));
            case 2:
                return QString::number(GetBlue(c));
            case 3:
                // The brightness is not a function of the colour alone, so its text is taken from
                // the last refresh that wrote it.
                return brightnessText_;
            case 4:
                return QString::number(c);
            case 5: {
                const QString hex = QString::fromLatin1(HexPart(GetRed(c)) + HexPart(GetGreen(c)) +
                                                        HexPart(GetBlue(c)));
                // The letter-case switch decides the case: checked gives "ff7f50" for the colour
                // above.
                return f_.Check2->isChecked() ? hex.toLower() : hex.toUpper();
            }
            default: {
                // A colour with no catalogue row shows empty name fields, both the web name and
                // the Russian one.
                const CatalogueRow* row = ColorCatalogue::Find(c);
                if (!row) return {};
                return QString::fromUtf8(i == 6 ? row->webName : row->rusName);
            }
        }
    }

    void CheckColourState() {
        // Checked after every event, whatever it was.
        const ColorValue c = f_.ShownColor;
        ExpectEqual(f_.PickedColor, c, QStringLiteral("PickedColor"));
        ExpectEqual(f_.LastNamedColor, c, QStringLiteral("LastNamedColor"));
        Expect(c >= 0 && c <= 0xFFFFFF, QStringLiteral("ShownColor out of range"));
        const std::array<Level, 3> levels{f_.LevelRed, f_.LevelGreen, f_.LevelBlue};
        for (int i = 0; i < 3; ++i) {
            Expect(levels[i] >= 0 && levels[i] <= 255, QStringLiteral("level out of range"));
            // Each component slider holds minus its level: a level of 200 puts its slider at -200,
            // inside -255..0.
            ExpectEqual(f_.Slider1[i]->value(), -static_cast<int>(levels[i]),
                        QStringLiteral("Slider1(%1)").arg(i));
        }
        // ShownColor must be exactly the colour the three levels compose, with nothing left over
        // above 24 bits.
        ExpectEqual(ComposeColor(levels[0], levels[1], levels[2]), c,
                    QStringLiteral("ShownColor made of the levels"));
        // The brightness slider may lie anywhere in -255..255, on either side of zero.
        Expect(f_.Slider1[3]->value() >= -255 && f_.Slider1[3]->value() <= 255,
               QStringLiteral("brightness out of range"));
        for (int i = 0; i < 3; ++i) {
            ExpectEqual(f_.Slider1[i]->minimum(), -255, QStringLiteral("slider minimum"));
            ExpectEqual(f_.Slider1[i]->maximum(), 0, QStringLiteral("slider maximum"));
        }
        ExpectEqual(f_.HexRed, QString::fromLatin1(HexPart(GetRed(c))), QStringLiteral("HexRed"));
        ExpectEqual(f_.HexGreen, QString::fromLatin1(HexPart(GetGreen(c))),
                    QStringLiteral("HexGreen"));
        ExpectEqual(f_.HexBlue, QString::fromLatin1(HexPart(GetBlue(c))),
                    QStringLiteral("HexBlue"));
        // HexText follows the letter case, unlike HexRed, HexGreen and HexBlue, which are checked
        // against HexPart directly.
        ExpectEqual(f_.HexText, Canonical(5), QStringLiteral("HexText"));
        ExpectEqual(f_.WebName, Canonical(6), QStringLiteral("WebName"));
        ExpectEqual(f_.RusName, Canonical(7), QStringLiteral("RusName"));
    }

    void CheckPreview(const Before& b, bool paintedByRefresh) {
        const Form3& p = f_.Preview();
        // Checked after every event: the grip always shares the sample's background.
        ExpectEqual(p.Text2BackColor(), p.Text1BackColor(),
                    QStringLiteral("the grip's background"));
        // Text and background are two options of which exactly one is checked.
        Expect(f_.Option1->isChecked() != f_.Option2->isChecked(),
               QStringLiteral("exactly one preview target"));
        if (f_.Option2->isChecked())
            ExpectEqual(p.Text1BackColor(), f_.ShownColor,
                        QStringLiteral("the sample's background"));
        if (f_.Option1->isChecked())
            ExpectEqual(p.Text1ForeColor(), f_.ShownColor,
                        QStringLiteral("the sample's text colour"));
        // "+" ties the text colour and the background, but only a refresh paints the preview, so
        // it is checked then alone.
        if (paintedByRefresh && f_.Check1->isChecked()) {
            ExpectEqual(p.Text1BackColor(), f_.ShownColor, QStringLiteral("background with +"));
            ExpectEqual(p.Text1ForeColor(), f_.ShownColor, QStringLiteral("text colour with +"));
        }
        // Unless this event's keys or menu reached the sample, its text must be what it was.
        if (!sampleEdited_) {
            ExpectEqual(p.Text1->toPlainText(), b.sampleText, QStringLiteral("the sample's text"));
        }
        // Whatever the chooser answered, the sample keeps some face and a size within 1..1638.
        Expect(!p.Text1FontName().isEmpty(), QStringLiteral("the sample has no face"));
        Expect(p.Text1FontSize() > 0 && p.Text1FontSize() <= 1638,
               QStringLiteral("the sample's size out of range"));
        // The grip stays in the corner whatever the moves and resizes did.
        const QRect window = p.WindowTwips();
        const QRect grip = p.Text2Twips();
        // The grip stays in the window's corner: a grip at x = 3000 twips gives a window 3165
        // twips wide and a sample QRect(-15, 0, 3180, …).
        ExpectEqual(window.width(), grip.x() + 165, QStringLiteral("the window's width in twips"));
        Expect(window.height() == grip.y() + 165 || window.height() == grip.y() + 180,
               QStringLiteral("the window's height in twips"));
        // The sample starts 15 twips left of the window and reaches 180 twips past the grip's
        // corner both ways.
        ExpectEqual(p.Text1Twips(), QRect(-15, 0, grip.x() + 180, grip.y() + 180),
                    QStringLiteral("the sample's place in twips"));
        Expect(p.isVisible(), QStringLiteral("the preview went away"));
    }

    void CheckViewsAndWindows() {
        // Each view belongs to one option; only the selected option's view may be shown.
        const std::array<std::pair<QRadioButton*, QWidget*>, 3> views{
            {{f_.Option4, f_.Picture3}, {f_.Option5, f_.List1}, {f_.Option6, f_.Picture2}}};
        int checked = 0;
        for (const auto& [option, view] : views) {
            checked += option->isChecked();
            ExpectEqual(!view->isHidden(), option->isChecked(),
                        view->objectName() + QStringLiteral(" shown"));
        }
        ExpectEqual(checked, 1, QStringLiteral("selected views"));

        Form2* form2 = CaptureWindow();
        const bool snapshot = form2 && form2->isVisible();
        // While the snapshot is shown, the main window is hidden and the wait is over.
        if (snapshot)
            Expect(!f_.isVisible() && !f_.Timer1->isActive(), QStringLiteral("capture state"));
        // While the capture waits, both the main window and the snapshot are hidden.
        if (f_.Timer1->isActive())
            Expect(!f_.isVisible() && !snapshot, QStringLiteral("waiting state"));
        // With no snapshot and no wait, the main window must be back.
        if (!snapshot && !f_.Timer1->isActive())
            Expect(f_.isVisible(), QStringLiteral("the main window did not come back"));
    }

    void CheckAfter(const Before& b) {
        CheckColourState();

        // A field no longer modified was written by the program during this event; Run marked all
        // eight as modified before it.
        std::array<bool, 8> written{};
        for (int i = 0; i < 8; ++i) written[i] = !Field(i)->isModified();
        // A refresh writes all four value fields at once; any other write reaches at most one of
        // them.
        const bool refreshed = written[4] && written[5] && written[6] && written[7];
        // A refresh that also wrote the brightness field is the kind every slider-driven source
        // ends in.
        const bool cvet = refreshed && written[3];
        std::array<int, 3> slidersBefore{b.sliders[0], b.sliders[1], b.sliders[2]};
        std::array<int, 3> slidersNow{f_.Slider1[0]->value(), f_.Slider1[1]->value(),
                                      f_.Slider1[2]->value()};
        // Without a full refresh neither the colour nor the three component sliders may change.
        Expect(refreshed || (f_.ShownColor == b.shown && slidersNow == slidersBefore),
               QStringLiteral("the colour changed without a full refresh"));
        // A refresh writes the three level fields as well as the value fields.
        if (refreshed)
            Expect(written[0] && written[1] && written[2],
                   QStringLiteral("a refresh left a level field alone"));

        // What the program wrote outside a refresh: the flash and the letter case.
        std::array<std::optional<QString>, 8> wrote;
        // Set when the letter case was switched during this event.
        bool check2 = false;
        bool targetChosen = false;
        // Set by an Enter, a slider scroll, a snapshot pick, or a palette press inside the
        // picture.
        bool throughSliders = false;  // a source that ends in Cvet
        // A release or loss of focus on slider 3 ends the need for Text1(3) to equal minus the
        // slider.
        bool slider3Reset = false;
        // In the order the program emitted them, so one copy can end the flash of the copy before
        // it in the same event.
        for (const Logged& e : log_) {
            switch (e.kind) {
                case Logged::DblClick: {
                    // Another field's flash ends first; a copy the clipboard did not take
                    // starts none.
                    const int k = e.index;
                    // The other field's flash ends first and puts its saved text back.
                    if (flashing_ && flashIndex_ != k) {
                        wrote[4 + flashIndex_] = saved_;
                        flashing_ = false;
                    }
                    // The flashing field shows "Ok", so a copy from it copies its saved text. With
                    // field 0 flashing and saved "5275647", a second double click on it copies
                    // "5275647".
                    const QString copied = flashing_ && flashIndex_ == k ? saved_ : b.texts[4 + k];
                    ExpectEqual(clipboard_.last, copied, QStringLiteral("the copied text"));
                    // A refused copy starts no flash, and a running flash on the same field keeps
                    // going.
                    if (!clipboard_.took) break;
                    saved_ = copied;
                    flashing_ = true;
                    flashIndex_ = k;
                    // The field shows "Ok" until Timer2's tick or another copy ends the flash.
                    wrote[4 + k] = QStringLiteral("Ok");
                    break;
                }
                case Logged::Check2:
                    check2 = true;
                    break;
                case Logged::EnterLevel:
                case Logged::EnterValue:
                case Logged::Scroll:
                case Logged::Pick:
                    // These sources change the colour through the sliders, so their refresh must
                    // also write Text1(3).
                    throughSliders = true;
                    break;
                case Logged::Palette:
                    // A press on the border outside the picture does not count as a source.
                    throughSliders = throughSliders || f_.Picture2->Image().valid(e.pixel);
                    break;
                case Logged::Option1:
                case Logged::Option2:
                    targetChosen = true;
                    break;
                case Logged::SliderUp:
                case Logged::SliderLostFocus:
                    // Slider 3's own release or loss of focus counts; the other sliders' do not.
                    slider3Reset = slider3Reset || e.index == 3;
                    break;
                default:
                    break;
            }
        }
        // The flash ends with the text it saved, and a tick with no flash running fails the check.
        if (flashTicked_) {
            Expect(b.flashing, QStringLiteral("Timer2 ticked without a flash"));
            wrote[4 + flashIndex_] = saved_;
            flashing_ = false;
        }
        // Only the hexadecimal field is rewritten by the switch, in the new case.
        if (check2) wrote[5] = Canonical(5);
        // Every slider-driven source must end in a refresh that also wrote the brightness field.
        if (throughSliders)
            Expect(cvet, QStringLiteral("a slider-driven refresh left Text1(3) alone"));

        for (int i = 0; i < 8; ++i) {
            const QString text = Field(i)->text();
            const QString where = Field(i)->objectName();
            if (i == 3) {
                // A write to the brightness field must belong to a brightness refresh and show a
                // whole number in -255..255.
                if (written[3]) {
                    Expect(cvet, QStringLiteral("Text1(3) rewritten without a refresh"));
                    bool ok = false;
                    const int n = text.toInt(&ok);
                    Expect(ok && n >= -255 && n <= 255, QStringLiteral("Text1(3) shows ") + text);
                    // After a reset of slider 3 the text may differ from minus the slider;
                    // otherwise it must match it.
                    if (!slider3Reset)
                        ExpectEqual(text, QString::number(-f_.Slider1[3]->value()),
                                    QStringLiteral("Text1(3)"));
                    // This text is what Canonical(3) returns from now on, and nothing typed is
                    // kept.
                    brightnessText_ = text;
                    kept_[3].reset();
                } else if (text != b.texts[3]) {
                    Expect(keysTo_ == Field(3), QStringLiteral("Text1(3) changed by itself"));
                    kept_[3] = text;
                }
            } else if (refreshed) {
                kept_[i].reset();
            } else if (written[i]) {
                Expect(wrote[i].has_value(),
                       where + QStringLiteral(" rewritten without a refresh"));
                kept_[i] = wrote[i];
            } else {
                Expect(!wrote[i].has_value(), where + QStringLiteral(" was not rewritten"));
                if (text != b.texts[i]) {
                    Expect(keysTo_ == Field(i), where + QStringLiteral(" changed by itself"));
                    kept_[i] = text;
                }
            }
            // Kept text equal to the value is dropped, so typing "255" into the red field of a
            // colour with red 255 keeps nothing.
            if (kept_[i] && *kept_[i] == Canonical(i)) kept_[i].reset();
            // The field shows its kept text if any, otherwise its value.
            ExpectEqual(text, kept_[i].value_or(Canonical(i)), where);
        }
        // A refresh during a flash updates the saved text, so the flash ends with the newer value.
        if (refreshed && flashing_) saved_ = Canonical(4 + flashIndex_);
        // The letter-case switch during a flash on the hexadecimal field changes its saved text to
        // the new case.
        if (check2 && flashing_ && flashIndex_ == 1) saved_ = Canonical(5);

        // Timer2 runs exactly while the model says a flash is running.
        ExpectEqual(f_.Timer2->isActive(), flashing_, QStringLiteral("Timer2 running"));
        for (int k = 0; k < 4; ++k) {
            // Only the flashing field is pale yellow, all the others white.
            ExpectEqual(f_.Text2[k]->palette().color(QPalette::Base),
                        flashing_ && flashIndex_ == k ? kPaleYellow : kWhite,
                        f_.Text2[k]->objectName() + QStringLiteral(" background"));
        }

        CheckPredictions(b);
        // Choosing the target loads the colour from the sample rather than painting it, so "+" is
        // not checked for that refresh.
        CheckPreview(b, refreshed && !targetChosen);
        CheckViewsAndWindows();
    }

    // Where the event says which colour it makes current.
    void CheckPredictions(const Before& b) {
        // A click the storm could compute itself, on a list row, a swatch or a palette pixel, must
        // make that colour current.
        if (expected_) ExpectEqual(f_.ShownColor, *expected_, QStringLiteral("the picked colour"));
        int predictive = 0;
        const Logged* event = nullptr;
        for (const Logged& e : log_) {
            // With the button still down the list picks only when it comes up.
            if (e.kind == Logged::ListSelection && hold_.widget) continue;
            // Only entries whose outcome can be computed are counted. With two or more in one
            // event, such as Enter held down, the later ones hide what the first did, and no
            // prediction is made.
            if (Predicts(e.kind)) {
                ++predictive;
                event = &e;
            }
        }
        // No prediction unless exactly one entry is predictive.
        if (predictive != 1) return;
        const Form3& p = f_.Preview();
        switch (event->kind) {
            case Logged::EnterLevel: {
                std::array<Level, 4> n{};
                // The texts as they were before the event, which is what the Enter read, parsed as
                // the program parses a level.
                for (int i = 0; i < 4; ++i) n[i] = ReadLevel(b.texts[i].toStdString());
                ExpectEqual(f_.ShownColor, ComposeColor(n[0], n[1], n[2]),
                            QStringLiteral("the typed levels"));
                ExpectEqual(f_.Slider1[3]->value(), -static_cast<int>(n[3]),
                            QStringLiteral("the typed brightness"));
                break;
            }
            case Logged::EnterValue: {
                const int k = event->index;
                // A flashing field shows "Ok", so an Enter there reads its saved text instead.
                const QString text = b.flashing && b.flashIndex == k && b.texts[4 + k] == "Ok"
                                         ? b.saved
                                         : b.texts[4 + k];
                // Name fields 2 and 3 keep the colour the last predicted Enter left; fields 0 and
                // 1 parse their text.
                ColorValue value = b.entered;
                if (k == 0) value = ReadDecimalColor(text.toStdString());
                // The hexadecimal text is padded first, then parsed, as in the program.
                if (k == 1) value = ReadPaddedHex(PadHex(text.toStdU16String()));
                ExpectEqual(f_.ShownColor, value, QStringLiteral("the typed value"));
                entered_ = value;
                break;
            }
            case Logged::Option1:
                // The text option loads the sample's text colour as it was before the event.
                ExpectEqual(f_.ShownColor, b.sampleFore, QStringLiteral("the text colour loaded"));
                break;
            case Logged::Option2:
                ExpectEqual(f_.ShownColor, b.sampleBack, QStringLiteral("the background loaded"));
                break;
            case Logged::Check1:
                // "+" with the background target gives the text the old background; with the text
                // target the background gets the old text colour.
                if (f_.Option2->isChecked()) {
                    ExpectEqual(p.Text1ForeColor(), b.sampleBack, QStringLiteral("+ with Фон"));
                } else {
                    ExpectEqual(p.Text1BackColor(), b.sampleFore, QStringLiteral("+ with Текст"));
                }
                break;
            case Logged::Font: {
                // A confirmed font brings its colour in the low 24 bits: 0x12FF7F50 becomes
                // 0xFF7F50. A cancel or a failure keeps the old text colour.
                const ColorValue chosen = fontConfirmed_ ? (fontColor_ & 0xFFFFFF) : b.sampleFore;
                ExpectEqual(p.Text1ForeColor(), chosen, QStringLiteral("the chosen text colour"));
                // ShownColor follows the chosen colour only while the text is the target.
                ExpectEqual(f_.ShownColor, f_.Option1->isChecked() ? chosen : b.shown,
                            QStringLiteral("the colour after Шрифт"));
                break;
            }
            case Logged::Palette: {
                const QImage& image = f_.Picture2->Image();
                // The pixel the program reported; a press outside the picture leaves the colour as
                // it was.
                if (image.valid(event->pixel))
                    ExpectEqual(f_.ShownColor, FromQColor(image.pixelColor(event->pixel)),
                                QStringLiteral("the palette's colour"));
                else
                    ExpectEqual(f_.ShownColor, b.shown, QStringLiteral("a press on the border"));
                break;
            }
            case Logged::Pick: {
                // A failed capture gives a null picture, read at ratio 1.
                const qreal ratio = pickedFrom_.isNull() ? 1.0 : pickedFrom_.devicePixelRatio();
                // Logical positions times the ratio give the pixel: at ratio 2 the point (10.6,
                // 3.2) reads pixel (21, 6).
                const QPoint pixel(static_cast<int>(std::floor(event->pos.x() * ratio)),
                                   static_cast<int>(std::floor(event->pos.y() * ratio)));
                // Outside the picture the window's background colour is picked.
                const ColorValue colour = pickedFrom_.valid(pixel)
                                              ? FromQColor(pickedFrom_.pixelColor(pixel))
                                              : pickBackground_;
                ExpectEqual(f_.ShownColor, colour,
                            QStringLiteral("the colour picked from the snapshot"));
                break;
            }
            case Logged::ListSelection: {
                const QList<QListWidgetItem*> selected = f_.List1->selectedItems();
                // A selection change that leaves no row selected predicts nothing.
                if (!selected.isEmpty())
                    ExpectEqual(f_.ShownColor, ItemData(f_.List1->row(selected.front())),
                                QStringLiteral("the list's colour"));
                break;
            }
            default:
                break;
        }
    }

    // The form under test, owned by the test slot and alive for the whole run.
    Form1& f_;
    Dice dice_;
    quint64 seed_;
    bool trace_ = qEnvironmentVariableIsSet("PIGMIK_STORM_TRACE");  // every event as it goes
    StormClipboard clipboard_;
    QList<QImage> snapshots_;
    // The snapshot and its background colour, saved in ActOnSnapshot just before the press.
    QImage pickedFrom_;
    ColorValue pickBackground_ = 0;
    // True once the capture window's picture is connected to the log.
    bool form2Heard_ = false;
    // The pointer's place as the preview sees it through CursorSource.
    QPoint cursor_;
    bool fontConfirmed_ = false;
    ColorValue fontColor_ = 0;

    int event_ = 0;
    int lowLevel_ = 0;
    std::deque<QString> history_;
    QString failure_;

    // A mouse button held down over several events.
    struct Hold {
        // Null when no button is held, and also when the held widget was deleted.
        QPointer<QWidget> widget;
        QPoint at;
        Qt::MouseButton button = Qt::NoButton;
        // Whether the key between press and release has been sent.
        bool keyed = false;
    } hold_;

    // The event being checked.
    std::vector<Logged> log_;
    // The widget that received keys this event; only it may change a field's text by itself.
    QWidget* keysTo_ = nullptr;
    bool sampleEdited_ = false;
    // A colour the storm computed for this event's click, checked regardless of the log.
    std::optional<ColorValue> expected_;
    // Set by TickFlash, read by CheckAfter to end the modelled flash.
    bool flashTicked_ = false;

    // What the fields must show besides their values.
    std::array<std::optional<QString>, 8> kept_;
    // The brightness field's text as the last brightness refresh wrote it.
    QString brightnessText_;
    // Whether a flash runs, on which value field 0..3, and the text it will put back; kept across
    // events.
    bool flashing_ = false;
    int flashIndex_ = 0;
    // Updated by a refresh or by the letter-case switch while the flash runs.
    QString saved_;
    // The colour the last predicted Enter in a value field made current.
    ColorValue entered_ = 0;
};

// Qt's test helpers warn about every event a widget leaves alone, and the offscreen platform about
// every window it cannot raise or grab for; the storm sends thousands of each.
QtMessageHandler previousHandler = nullptr;
// Drops only the two flood warnings and hands every other message to the handler that was
// installed before.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Only warnings are matched; any other message type passes unchanged.
    if (type == QtWarningMsg &&
        (message.contains(QLatin1String("not accepted by receiving widget")) ||
         message.startsWith(QLatin1String("This plugin does not support")))) {
        return;
    }
    previousHandler(type, context, message);
}

// The run's length from PIGMIK_STORM_EVENTS when that is a positive number.
int EventCount() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PIGMIK_STORM_EVENTS", &ok);
    // A value of zero or below falls back to the default length.
    return ok && n > 0 ? n : kDefaultEvents;
}

// PIGMIK_STORM_SEED when it parses as an unsigned 64-bit number, otherwise a fresh draw from the
// system's generator.
quint64 Seed() {
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("PIGMIK_STORM_SEED").toULongLong(&ok);
    // A fresh seed is printed by the test, so any run can be repeated.
    return ok ? seed : QRandomGenerator::system()->generate64();
}

}  // namespace

// Runs one storm on one form and checks that the program still closes all its windows afterwards.
class StormTest : public QObject {
    Q_OBJECT

    UrlCatcher catcher_;

  private slots:
    void initTestCase() {
        // Any http or mailto address the program hands to the desktop reaches catcher_ instead of
        // a browser or a mail program.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher_, "Open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher_, "Open");
        // The old handler is kept so that QuietHandler can pass the rest on and cleanupTestCase
        // can restore it.
        previousHandler = qInstallMessageHandler(QuietHandler);
    }

    void cleanupTestCase() {
        // Restored first, so later output of the test process is not filtered.
        qInstallMessageHandler(previousHandler);
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    }

    // The seed is printed before anything else, so a crash during the run still leaves it on
    // screen.
    void randomEventsKeepTheColourStateWhole() {
        const quint64 seed = Seed();
        const int events = EventCount();
        // unsigned long long matches %llu on every platform.
        std::printf("storm seed %llu, %d events\n", static_cast<unsigned long long>(seed), events);
        std::fflush(stdout);
        Form1 f;
        // Shown before the storm is built, because the constructor reads the form's fields.
        f.ShowCentred();
        // Only an exposed window gets the clicks the storm sends.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Built after the form, destroyed before it, since it keeps a reference to the form.
        Storm storm(f, seed);
        QElapsedTimer clock;
        clock.start();
        const bool survived = storm.Run(events);
        // The report carries the seed, the failing event and the events before it.
        if (!survived) QFAIL(qPrintable(storm.Report()));
        std::printf(
            "%d events survived (%d sent to widgets, %d copies, %d links opened), %lld ms\n",
            events, storm.LowLevelEvents(), storm.Copies(), catcher_.opened,
            static_cast<long long>(clock.elapsed()));
        // And the program still ends as it should.
        QVERIFY(f.close());
        // Closing the main window must hide the capture, the preview and the About window too.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<Form2*>(w) || qobject_cast<Form3*>(w) || qobject_cast<about*>(w))
                QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        }
    }
};

// Supplies main for this test object.
PIGMIK_WIDGET_TEST_MAIN(StormTest)
#include "test_storm.moc"

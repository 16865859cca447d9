// The pictures that ProgramStyle keeps of framed fields and that FrameBox keeps of itself: every
// pixel is the one drawing in place gives, and a change of the look is never answered with an
// old picture. And the value fields' unshaped text looks as shaped text would.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>
#include <functional>
#include <memory>

#include "FrameBox.h"
#include "WidgetTest.h"

namespace {

// what labels a failed check. change applies one step of the look.
struct Step {
    const char* what;
    std::function<void()> change;
};

// palette() returns a copy, so the changed copy has to be set back for it to take effect.
void SetRole(QWidget* w, QPalette::ColorRole role, QColor color) {
    QPalette p = w->palette();
    p.setColor(role, color);
    w->setPalette(p);
}

// A label under a widget, as a sibling lower in the stacking order, over its top-left corner.
void PutLabelUnder(QWidget* widget) {
    // The label has the same parent, so it is a sibling. lower() puts it beneath the widget. Its
    // 12x12 square starts 4 pixels up and left of the widget, so it lies partly behind the
    // widget's corner and partly outside it.
    auto* under = new QLabel(widget->parentWidget());
    under->setAutoFillBackground(true);
    SetRole(under, QPalette::Window, QColor(0x20, 0x90, 0x40));
    under->setGeometry(QRect(widget->geometry().topLeft() - QPoint(4, 4), QSize(12, 12)));
    under->lower();
    under->show();
}

}  // namespace

class ProgramStyleTest : public QObject {
    Q_OBJECT

  private slots:
    // At each step the window is grabbed with the program style (kept). The three fields are then
    // switched to Fusion and the window is grabbed again (drawn). Equal images mean that what the
    // style keeps matches what Fusion draws in place. The fields cover a framed field, a frameless
    // one, and one that stands on a group box.
    void fieldsLookAsFusionDrawsThem() {
        QWidget window;
        window.resize(240, 90);
        auto* field = new QLineEdit(QStringLiteral("FF7F50"), &window);
        field->setGeometry(10, 10, 64, 20);
        auto* frameless = new QLineEdit(QStringLiteral("127"), &window);
        frameless->setGeometry(10, 50, 18, 14);
        frameless->setFrame(false);
        // A field inside a frame stands on the frame, not on the window.
        auto* box = new QGroupBox(QStringLiteral("Настройка"), &window);
        box->setGeometry(120, 0, 110, 80);
        auto* boxed = new QLineEdit(QStringLiteral("5275647"), box);
        boxed->setGeometry(10, 30, 70, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // QStyleFactory::create hands over a new style, which the unique_ptr owns. Every field is
        // switched back within the same step, so no widget is left using it when it is destroyed.
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        // The steps add up: each change stays in place for all later steps. For example, the
        // "resized" check runs on a field that is already read-only and disabled.
        const Step steps[] = {
            {"as created", [] {}},
            {"another background",
             [&] { SetRole(field, QPalette::Base, QColor(0xFF, 0xFF, 0xC0)); }},
            {"another text", [&] { field->setText(QStringLiteral("ok")); }},
            {"focus",
             [&] {
                 // A widget only takes focus in an active window, so activation is waited for
                 // first.
                 window.activateWindow();
                 QVERIFY(QTest::qWaitForWindowActive(&window));
                 field->setFocus();
                 QVERIFY(field->hasFocus());
             }},
            {"read-only", [&] { field->setReadOnly(true); }},
            {"disabled", [&] { field->setEnabled(false); }},
            {"resized", [&] { field->resize(90, 24); }},
            {"window colour", [&] { SetRole(&window, QPalette::Window, QColor(200, 220, 240)); }},
            {"over a sibling", [&] { PutLabelUnder(field); }},
        };
        for (const Step& step : steps) {
            step.change();
            const QImage kept = window.grab().toImage();
            for (QLineEdit* e : {field, frameless, boxed}) e->setStyle(fusion.get());
            const QImage drawn = window.grab().toImage();
            // Restoring the program style before the next change makes the next kept picture come
            // from it and not from Fusion.
            for (QLineEdit* e : {field, frameless, boxed}) e->setStyle(QApplication::style());
            QVERIFY2(kept == drawn, step.what);
        }
    }

    // A FrameBox and a plain QGroupBox are built alike in the same spot, and only one is shown at
    // a time. kept is the FrameBox's picture and drawn is the group box's, taken after swapping
    // which one is visible.
    void framesLookAsTheirGroupBoxes() {
        QWidget window;
        window.resize(300, 220);
        auto* frame = new FrameBox(QStringLiteral("  Настройка   "), &window);
        auto* plain = new QGroupBox(QStringLiteral("  Настройка   "), &window);
        // The cast gives the braced list one element type, QGroupBox*.
        for (QGroupBox* b : {static_cast<QGroupBox*>(frame), plain}) {
            b->setGeometry(10, 10, 92, 194);
            auto* inside = new QLineEdit(QStringLiteral("0"), b);
            inside->setGeometry(10, 40, 40, 14);
            // The inner fields take no focus, so showing and hiding the boxes cannot move focus
            // into one of them and change only one picture.
            inside->setFocusPolicy(Qt::NoFocus);
        }
        plain->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Every change goes to both boxes, which keeps them identical apart from how they are
        // drawn.
        const auto both = [&](const std::function<void(QGroupBox*)>& change) {
            change(frame);
            change(plain);
        };
        const Step steps[] = {
            {"as created", [] {}},
            {"another caption",
             [&] { both([](QGroupBox* b) { b->setTitle(QStringLiteral("Вид")); }); }},
            {"resized", [&] { both([](QGroupBox* b) { b->resize(250, 134); }); }},
            {"bold",
             [&] {
                 both([](QGroupBox* b) {
                     QFont f = b->font();
                     f.setBold(true);
                     b->setFont(f);
                 });
             }},
            {"caption colour",
             [&] { both([](QGroupBox* b) { SetRole(b, QPalette::WindowText, Qt::darkRed); }); }},
            {"disabled", [&] { both([](QGroupBox* b) { b->setEnabled(false); }); }},
            {"window colour", [&] { SetRole(&window, QPalette::Window, QColor(200, 220, 240)); }},
            {"over a sibling", [&] { PutLabelUnder(frame); }},
        };
        for (const Step& step : steps) {
            step.change();
            const QImage kept = window.grab().toImage();
            frame->hide();
            plain->show();
            const QImage drawn = window.grab().toImage();
            plain->hide();
            frame->show();
            QVERIFY2(kept == drawn, step.what);
        }
    }

    // The value fields draw without shaping, which is only right while their face has no kerning
    // or ligatures among the characters they show.
    void valueFieldsDrawAsShaped() {
        // Both value fields must share the font that is checked. shaped differs from it only in
        // style strategy.
        Form1 f;
        const QFont plain = f.Text2[0]->font();
        QCOMPARE(f.Text2[1]->font(), plain);
        QCOMPARE(plain.styleStrategy(), QFont::PreferNoShaping);
        QFont shaped = plain;
        shaped.setStyleStrategy(QFont::PreferDefault);
        const auto draw = [](const QFont& font, const QString& text) {
            QImage image(120, 24, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.drawText(QPointF(2.5, 17), text);
            return image;
        };
        // 23 characters give 529 ordered pairs. Each text places a before b, b before "7", "5"
        // before b and b before a, so every pair is drawn next to each other in both orders. For
        // example, a='A' and b='f' gives "Af7F5fA".
        const QString characters = QStringLiteral("0123456789ABCDEFabcdef-");
        for (const QChar a : characters) {
            for (const QChar b : characters) {
                const QString text = QString(a) + b + QStringLiteral("7F5") + b + a;
                QVERIFY2(draw(plain, text) == draw(shaped, text), qPrintable(text));
            }
        }
    }
};

PIGMIK_WIDGET_TEST_MAIN(ProgramStyleTest)
#include "test_program_style.moc"

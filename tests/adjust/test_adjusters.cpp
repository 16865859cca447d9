// The sliders, the level fields and the brightness slider, driven through the real widgets.
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>

#include "Adjusters.h"
#include "Brightness.h"
#include "WidgetTest.h"

namespace {

constexpr ColorValue kCoral = 5275647;

// Presses the thumb, drags it by dy pixels in small steps and lets go.
void DragThumb(Slider* s, int dy) {
    const QPoint start = HandleRect(s).center();
    QTest::mousePress(s, Qt::LeftButton, {}, start);
    const int steps = 8;
    for (int k = 1; k <= steps; ++k) QTest::mouseMove(s, start + QPoint(0, dy * k / steps));
    QTest::mouseRelease(s, Qt::LeftButton, {}, start + QPoint(0, dy));
}

// The colour that the brightness value v makes of a snapshot colour.
ColorValue Brightened(ColorValue snapshot, int v) {
    const BrightnessBase base =
        TakeBrightnessBase({-GetRed(snapshot), -GetGreen(snapshot), -GetBlue(snapshot)});
    return ComposeColor(-BrightenedSliderValue(base, 0, v), -BrightenedSliderValue(base, 1, v),
                        -BrightenedSliderValue(base, 2, v));
}

// The invariants of a completed refresh, for the colour on the sliders.
void VerifyShowsSliders(const Form1& f) {
    const ColorValue c =
        ComposeColor(-f.Slider1[0]->value(), -f.Slider1[1]->value(), -f.Slider1[2]->value());
    QCOMPARE(f.ShownColor, c);
    QCOMPARE(f.PickedColor, c);
    QCOMPARE(f.Text1[0]->text(), QString::number(GetRed(c)));
    QCOMPARE(f.Text1[1]->text(), QString::number(GetGreen(c)));
    QCOMPARE(f.Text1[2]->text(), QString::number(GetBlue(c)));
    QCOMPARE(f.Text2[0]->text(), QString::number(c));
}

QWidget* Focused() {
    return QApplication::focusWidget();
}

}  // namespace

class AdjustersTest : public QObject {
    Q_OBJECT

    // A shown, active main window, on coral.
    struct Shown {
        Form1 f;
        Shown() { f.show(); }
    };

  private slots:
    void keysOnAComponentSliderMoveTheColour_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("value");  // from -100
        QTest::newRow("red up") << 0 << int(Qt::Key_Up) << -101;
        QTest::newRow("green down") << 1 << int(Qt::Key_Down) << -99;
        QTest::newRow("blue page up") << 2 << int(Qt::Key_PageUp) << -105;
        QTest::newRow("red page down") << 0 << int(Qt::Key_PageDown) << -95;
        QTest::newRow("green home") << 1 << int(Qt::Key_Home) << -255;
        QTest::newRow("blue end") << 2 << int(Qt::Key_End) << 0;
    }

    void keysOnAComponentSliderMoveTheColour() {
        QFETCH(int, index);
        QFETCH(int, key);
        QFETCH(int, value);
        Shown w;
        QVERIFY(QTest::qWaitForWindowActive(&w.f));
        Slider* s = w.f.Slider1[index];
        s->SetValue(-100);  // from code: nothing moves yet
        QCOMPARE(w.f.ShownColor, kCoral);
        QSignalSpy scrolls(s, &Slider::Scroll);
        s->setFocus();
        QTest::keyClick(s, Qt::Key(key));
        QCOMPARE(scrolls.count(), 1);
        QCOMPARE(s->value(), value);
        VerifyShowsSliders(w.f);
        QCOMPARE(w.f.Slider1[3]->value(), 0);
        QCOMPARE(w.f.Text1[3]->text(), QStringLiteral("0"));
        // A key that cannot move the thumb any further raises nothing.
        QTest::keyClick(s, Qt::Key_Home);
        QTest::keyClick(s, Qt::Key_Home);
        QCOMPARE(scrolls.count(), value == -255 ? 1 : 2);
    }

    void draggingAComponentThumbMovesTheColour() {
        Shown w;
        QVERIFY(QTest::qWaitForWindowActive(&w.f));
        for (int i = 0; i < 3; ++i) {
            Slider* s = w.f.Slider1[i];
            const int before = s->value();
            QSignalSpy scrolls(s, &Slider::Scroll);
            DragThumb(s, 40);  // down: lower levels
            QVERIFY2(s->value() > before, qPrintable(s->objectName()));
            QVERIFY(scrolls.count() > 1);  // every step of the drag
            VerifyShowsSliders(w.f);
            const int lowered = s->value();
            DragThumb(s, -20);
            QVERIFY(s->value() < lowered);
            VerifyShowsSliders(w.f);
        }
        // The thumb at the top is 255, at the bottom 0.
        DragThumb(w.f.Slider1[0], -1000);
        QCOMPARE(w.f.Text1[0]->text(), QStringLiteral("255"));
        DragThumb(w.f.Slider1[0], 1000);
        QCOMPARE(w.f.Text1[0]->text(), QStringLiteral("0"));
    }

    void writesFromCodeLeaveTheColourAlone() {
        Shown w;
        QVERIFY(QTest::qWaitForWindowActive(&w.f));
        QList<QSignalSpy*> spies;
        for (Slider* s : w.f.Slider1) spies << new QSignalSpy(s, &Slider::Scroll);
        for (Slider* s : w.f.Slider1) {
            s->SetValue(-30);
            s->setValue(-60);  // Qt's own setter too: not a user move
        }
        QCOMPARE(w.f.ShownColor, kCoral);
        QCOMPARE(LevelTexts(w.f), (QStringList{"255", "127", "80", "0"}));
        for (QSignalSpy* spy : spies) QCOMPARE(spy->count(), 0);
        qDeleteAll(spies);
    }

    void brightnessDragScalesFromTheSnapshotAndSpringsBack() {
        Shown w;
        QVERIFY(QTest::qWaitForWindowActive(&w.f));
        Form1& f = w.f;
        Slider* b = f.Slider1[3];
        const QPoint start = HandleRect(b).center();
        QTest::mousePress(b, Qt::LeftButton, {}, start);
        QCOMPARE(f.Adjust().BrightnessReleased, std::int16_t{0});
        // Up lightens; every step is computed from the snapshot, not from the previous step.
        for (int dy : {-10, -30, -60, -20, 15, 50, 0}) {
            QTest::mouseMove(b, start + QPoint(0, dy));
            const int v = b->value();
            QCOMPARE(v < 0, dy < 0);
            QCOMPARE(f.ShownColor, Brightened(kCoral, v));
            VerifyShowsSliders(f);
            QCOMPARE(f.Text1[3]->text(), QString::number(-v));
        }
        QCOMPARE(f.ShownColor, kCoral);  // back in the middle: the snapshot colour exactly
        QTest::mouseMove(b, start + QPoint(0, 40));
        const int v = b->value();
        QVERIFY(v > 0);
        const ColorValue darker = Brightened(kCoral, v);
        QCOMPARE(f.ShownColor, darker);
        QTest::mouseRelease(b, Qt::LeftButton, {}, start + QPoint(0, 40));
        // The thumb is back at 0; the colour stays; nothing was refreshed by the release.
        QCOMPARE(b->value(), 0);
        QCOMPARE(f.Adjust().BrightnessReleased, std::int16_t{1});
        QCOMPARE(f.ShownColor, darker);
        QCOMPARE(f.Text1[3]->text(), QString::number(-v));
        VerifyShowsSliders(f);
        // A Scroll that arrives after the release only refreshes.
        f.Adjust().Slider1_Scroll(3);
        QCOMPARE(f.ShownColor, darker);
        QCOMPARE(f.Text1[3]->text(), QStringLiteral("0"));
        // The next drag builds on the adjusted colour.
        DragThumb(b, -30);
        QVERIFY(f.ShownColor != darker);
        QCOMPARE(b->value(), 0);
        QCOMPARE(f.ShownColor, Brightened(darker, -f.Text1[3]->text().toInt()));
    }

    void channelClickSnapshotsBeforeItMoves() {
        Shown w;
        QVERIFY(QTest::qWaitForWindowActive(&w.f));
        Form1& f = w.f;
        Slider* b = f.Slider1[3];
        b->setFocus();  // snapshot of coral
        ShowThroughSliders(f, 0x204080);
        // The press above the thumb notes the present colour, then pages up by 5.
        const QRect handle = HandleRect(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(handle.center().x(), handle.top() - 20));
        QCOMPARE(f.Text1[3]->text(), QStringLiteral("5"));
        QCOMPARE(f.ShownColor, Brightened(0x204080, -5));
        QCOMPARE(b->value(), 0);
        // Below the thumb: darker by 5 from the lightened colour.
        const ColorValue lighter = f.ShownColor;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(handle.center().x(), handle.bottom() + 20));
        QCOMPARE(f.ShownColor, Brightened(lighter, 5));
        QCOMPARE(f.Text1[3]->text(), QStringLiteral("-5"));
    }

    void afterAReleaseTheKeysOnlyShowTheNumber() {
        Shown w;
        QVERIFY(QTest::qWaitForWindowActive(&w.f));
        Form1& f = w.f;
        Slider* b = f.Slider1[3];
        QTest::mouseClick(b, Qt::LeftButton, {}, HandleRect(b).center());
        QCOMPARE(f.Adjust().BrightnessReleased, std::int16_t{1});
        QVERIFY(b->hasFocus());
        QTest::keyClick(b, Qt::Key_Up);
        QTest::keyClick(b, Qt::Key_Up);
        QCOMPARE(b->value(), -2);
        QCOMPARE(f.ShownColor, kCoral);
        QCOMPARE(f.Text1[3]->text(), QStringLiteral("2"));
        // A press on a component slider frees the brightness slider again (and takes the focus,
        // which sends the thumb home); the focus coming back takes a fresh snapshot.
        QTest::mouseClick(f.Slider1[1], Qt::LeftButton, {}, HandleRect(f.Slider1[1]).center());
        QCOMPARE(f.Adjust().BrightnessReleased, std::int16_t{0});
        QCOMPARE(b->value(), 0);
        QCOMPARE(f.ShownColor, kCoral);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Up);
        QCOMPARE(b->value(), -1);
        QCOMPARE(f.ShownColor, Brightened(kCoral, -1));
        QVERIFY(f.ShownColor != kCoral);
    }

    void keyboardOnlyBrightness() {
        Shown w;
        QVERIFY(QTest::qWaitForWindowActive(&w.f));
        Form1& f = w.f;
        Slider* b = f.Slider1[3];
        f.Slider1[2]->setFocus();
        QTest::keyClick(f.Slider1[2], Qt::Key_Tab);
        QCOMPARE(Focused(), b);
        ShowThroughSliders(f, 0x808080);  // after the snapshot: the keys work from coral
        QTest::keyClick(b, Qt::Key_Down);
        QCOMPARE(f.ShownColor, Brightened(kCoral, 1));
        QTest::keyClick(b, Qt::Key_PageDown);
        QCOMPARE(b->value(), 6);
        QCOMPARE(f.ShownColor, Brightened(kCoral, 6));
        QCOMPARE(f.Text1[3]->text(), QStringLiteral("-6"));
        QTest::keyClick(b, Qt::Key_Home);
        QCOMPARE(f.ShownColor, 16777215);
        QTest::keyClick(b, Qt::Key_End);
        QCOMPARE(f.ShownColor, 0);
        QTest::keyClick(b, Qt::Key_PageUp);
        const ColorValue adjusted = Brightened(kCoral, 250);
        QCOMPARE(f.ShownColor, adjusted);
        // Tab away: the thumb goes home, the colour stays, the number waits for a refresh.
        QTest::keyClick(b, Qt::Key_Tab);
        QVERIFY(Focused() != b);
        QCOMPARE(b->value(), 0);
        QCOMPARE(f.ShownColor, adjusted);
        QCOMPARE(f.Text1[3]->text(), QStringLiteral("-250"));
        QCOMPARE(f.Adjust().BrightnessReleased, std::int16_t{0});
        f.Cvet();
        QCOMPARE(f.Text1[3]->text(), QStringLiteral("0"));
        QCOMPARE(f.ShownColor, adjusted);
    }

    void theWheelTakesTheFocusBeforeItMoves() {
        Shown w;
        QVERIFY(QTest::qWaitForWindowActive(&w.f));
        Form1& f = w.f;
        Slider* b = f.Slider1[3];
        f.Text1[0]->setFocus();
        // Nothing has noted the colour yet; the wheel must not scale an old snapshot.
        const QPointF at = HandleRect(b).center();
        QWheelEvent wheel(at, b->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(b, &wheel);
        QCOMPARE(Focused(), b);
        QVERIFY(b->value() != 0);
        QCOMPARE(f.ShownColor, Brightened(kCoral, b->value()));
    }

    void typedLevels_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("sliders");
        QTest::addColumn<QString>("shown");  // what the field shows afterwards
        QTest::newRow("300") << 0 << "300" << QList<int>{-255, -127, -80, 0} << "255";
        QTest::newRow("-7") << 1 << "-7" << QList<int>{-255, 0, -80, 0} << "0";
        QTest::newRow("empty") << 2 << "" << QList<int>{-255, -127, 0, 0} << "0";
        QTest::newRow("no digits") << 0 << "ab" << QList<int>{0, -127, -80, 0} << "0";
        QTest::newRow("7px") << 0 << "7px" << QList<int>{-7, -127, -80, 0} << "7";
        QTest::newRow("1E5") << 1 << "1E5" << QList<int>{-255, -255, -80, 0} << "255";
        QTest::newRow("12.5") << 3 << "12.5" << QList<int>{-255, -127, -80, -12} << "12";
        QTest::newRow("13.5") << 3 << "13.5" << QList<int>{-255, -127, -80, -14} << "14";
        QTest::newRow("40") << 3 << "40" << QList<int>{-255, -127, -80, -40} << "40";
        QTest::newRow("-40") << 3 << "-40" << QList<int>{-255, -127, -80, 0} << "0";
        QTest::newRow("9E99") << 3 << "9E99" << QList<int>{-255, -127, -80, -255} << "255";
    }

    void typedLevels() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QList<int>, sliders);
        QFETCH(QString, shown);
        Shown w;
        QVERIFY(QTest::qWaitForWindowActive(&w.f));
        QList<QSignalSpy*> spies;
        for (Slider* s : w.f.Slider1) spies << new QSignalSpy(s, &Slider::Scroll);
        TypeInto(w.f.Text1[field], typed);
        QCOMPARE(w.f.Text1[field]->text(), typed);
        QTest::keyClick(w.f.Text1[field], Qt::Key_Return);
        QCOMPARE(SliderValues(w.f), sliders);
        QCOMPARE(w.f.Text1[field]->text(), shown);
        VerifyShowsSliders(w.f);  // the brightness thumb changed no level
        QCOMPARE(w.f.Text1[3]->text(), QString::number(-sliders[3]));
        for (QSignalSpy* spy : spies) QCOMPARE(spy->count(), 0);
        qDeleteAll(spies);
    }

    void enterAppliesAllFourFields() {
        Shown w;
        QVERIFY(QTest::qWaitForWindowActive(&w.f));
        Form1& f = w.f;
        TypeInto(f.Text1[1], "16");
        TypeInto(f.Text1[0], "1");
        TypeInto(f.Text1[2], "");
        QTest::keyClicks(f.Text1[2], "32");
        QCOMPARE(f.ShownColor, kCoral);              // nothing until Enter
        QTest::keyClick(f.Text1[2], Qt::Key_Enter);  // the keypad's Enter works as well
        QCOMPARE(f.ShownColor, ComposeColor(1, 16, 32));
        QCOMPARE(LevelTexts(f), (QStringList{"1", "16", "32", "0"}));
        QCOMPARE(ValueTexts(f)[1], QStringLiteral("011020"));
        // Other keys do nothing.
        TypeInto(f.Text1[0], "99");
        QTest::keyClick(f.Text1[0], Qt::Key_Tab);
        QCOMPARE(f.ShownColor, ComposeColor(1, 16, 32));
    }

    void arrowsCountFromTheLastArrowTarget() {
        Shown w;
        QVERIFY(QTest::qWaitForWindowActive(&w.f));
        Form1& f = w.f;
        // Right after start, Right goes to the green field from any field.
        f.Text1[2]->setFocus();
        QTest::keyClick(f.Text1[2], Qt::Key_Right);
        QCOMPARE(Focused(), f.Text1[1]);
        const int rights[] = {2, 3, 0, 1};
        for (int next : rights) {
            QTest::keyClick(Focused(), Qt::Key_Right);
            QCOMPARE(Focused(), f.Text1[next]);
            QCOMPARE(f.Adjust().LevelFocus, next);
        }
        const int lefts[] = {0, 3, 2};
        for (int next : lefts) {
            QTest::keyClick(Focused(), Qt::Key_Left);
            QCOMPARE(Focused(), f.Text1[next]);
        }
        // A field reached with the mouse plays no part: the count goes on from Text1(2).
        QTest::mouseClick(f.Text1[0], Qt::LeftButton);
        QCOMPARE(Focused(), f.Text1[0]);
        QTest::keyClick(f.Text1[0], Qt::Key_Right);
        QCOMPARE(Focused(), f.Text1[3]);
        QCOMPARE(f.ShownColor, kCoral);
    }

    void leftFirstGoesToTheBrightnessField() {
        Shown w;
        QVERIFY(QTest::qWaitForWindowActive(&w.f));
        w.f.Text1[1]->setFocus();
        QTest::keyClick(w.f.Text1[1], Qt::Key_Left);
        QCOMPARE(Focused(), w.f.Text1[3]);
        QCOMPARE(w.f.Adjust().LevelFocus, std::int16_t{3});
    }
    // The toggle buttons take the focus on a click, so the brightness slider lets go of its
    // snapshot: its next key starts from the colour the button left, not from an old one.
    void aClickOnAToggleButtonTakesTheFocus_data() {
        QTest::addColumn<QString>("button");
        for (const char* name : {"Option1", "Option2", "Check1", "Check2"})
            QTest::newRow(name) << name;
    }
    void aClickOnAToggleButtonTakesTheFocus() {
        QFETCH(QString, button);
        Shown w;
        QVERIFY(QTest::qWaitForWindowActive(&w.f));
        Form1& f = w.f;
        f.Preview().SetText1ForeColor(0x336699);  // what "Текст" loads into the colour
        Slider* b = f.Slider1[3];
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Up);
        QCOMPARE(f.ShownColor, Brightened(kCoral, -1));
        auto* pushed = f.findChild<QPushButton*>(button);
        QVERIFY(pushed);
        QTest::mouseClick(pushed, Qt::LeftButton);
        QCOMPARE(Focused(), pushed);
        QCOMPARE(b->value(), 0);
        const ColorValue left = f.ShownColor;
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Up);
        QCOMPARE(f.ShownColor, Brightened(left, -1));
    }

    // The middle button does not set the thumb where it is pressed (no Scroll would follow);
    // the press and the release still reach the handlers.
    void theMiddleButtonLeavesTheThumbAlone_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < 4; ++i) QTest::newRow(qPrintable(QString::number(i))) << i;
    }
    void theMiddleButtonLeavesTheThumbAlone() {
        QFETCH(int, index);
        Shown w;
        QVERIFY(QTest::qWaitForWindowActive(&w.f));
        Form1& f = w.f;
        Slider* s = f.Slider1[index];
        QSignalSpy downs(s, &Slider::MouseDown), ups(s, &Slider::MouseUp),
            scrolls(s, &Slider::Scroll);
        const int before = s->value();
        const QRect handle = HandleRect(s);
        const QPoint far(handle.center().x(),
                         handle.center().y() < s->height() / 2 ? s->height() - 4 : 4);
        QTest::mousePress(s, Qt::MiddleButton, {}, far);
        QTest::mouseMove(s, far + QPoint(0, 3));
        QTest::mouseRelease(s, Qt::MiddleButton, {}, far + QPoint(0, 3));
        QCOMPARE(s->value(), before);
        QCOMPARE(scrolls.count(), 0);
        QCOMPARE(downs.count(), 1);
        QCOMPARE(ups.count(), 1);
        QCOMPARE(f.ShownColor, kCoral);
    }
};

PIGMIK_WIDGET_TEST_MAIN(AdjustersTest)
#include "test_adjusters.moc"

// The contrast readout on the preview: off until asked for, turned on and off by the sample's menu
// and by F2, remembered for the next run, following every colour and font change, told to screen
// readers once a change settles, and "подобрать" moving the edited colour to the nearest passing.
#include <QAbstractButton>
#include <QMenu>
#include <QSettings>

#include "Brightness.h"
#include "Contrast.h"
#include "ContrastDisplay.h"
#include "PreviewButtons.h"
#include "WidgetTest.h"

namespace {

// Splits a 0xRRGGBB literal into its three bytes and passes them to ComposeColor in red, green,
// blue order, so Web(0x777777) becomes ComposeColor(0x77, 0x77, 0x77); the test data are written
// this way, while the forms compare ColorValue.
ColorValue Web(unsigned rrggbb) {
    return ComposeColor((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

// Reads the stored choice under "preview/contrast" from the application's settings, and gives
// false when nothing was stored; init() clears these settings before every test, so each test
// starts from that default.
bool RememberedOn() {
    return QSettings(QStringLiteral("pigmik"), QStringLiteral("pigmik"))
        .value(QStringLiteral("preview/contrast"), false)
        .toBool();
}

// The menu a right click on the sample brings.
QMenu* OpenSampleMenu(Form3& p) {
    // The right click lands on the text viewport, which is where the menu is asked for.
    QWidget* sample = p.Text1->viewport();
    // Makes the preview take its cursor position from the clicked point, mapped to global
    // coordinates, instead of from the real pointer.
    p.CursorSource = [sample] { return sample->mapToGlobal(QPoint(40, 20)); };
    QTest::mouseClick(sample, Qt::RightButton, {}, {40, 20});
    QMenu* menu = nullptr;
    // Waits, with qWaitFor's default timeout, for a popup to become active; if none appears the
    // caller gets nullptr, so its QVERIFY(menu) fails instead of dereferencing.
    if (!QTest::qWaitFor([&] {
            return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr;
        }))
        return nullptr;
    return menu;
}

// Finds an action by objectName and returns the first match, or nullptr when no action has that
// name.
QAction* MenuItem(QMenu* menu, const char* name) {
    for (QAction* a : menu->actions()) {
        if (a->objectName() == QLatin1String(name)) return a;
    }
    return nullptr;
}

// A shown main window with its preview, the edited colour on the sample's text or background.
struct Shown {
    Form1 f;
    // Declared after f so that it is bound once f exists; it refers to the preview owned by f and
    // must not outlive it.
    Form3& p = f.Preview();
    Shown() {
        f.ShowCentred();
        // Lets the show and layout events be handled before a test reads geometry, grabs pixels or
        // sends input.
        QApplication::processEvents();
    }
    // Text and background set through the main window, as the user does it.
    void Pair(unsigned text, unsigned back) {
        // Option1 makes the text the edited colour and Option2 the background; because Option2
        // comes last, the background is still the edited colour afterwards, and the fit test
        // relies on this.
        QTest::mouseClick(f.Option1, Qt::LeftButton);
        ShowThroughSliders(f, Web(text));
        QTest::mouseClick(f.Option2, Qt::LeftButton);
        ShowThroughSliders(f, Web(back));
    }
    // Empty while the readout is off, as offByDefaultAndTheWindowLooksAsBefore checks.
    QString Shows() const { return p.Contrast->ShownText(); }
};

}  // namespace

class ContrastDisplayTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test function, so a choice saved by one test never carries over into the
    // next.
    void init() { QSettings(QStringLiteral("pigmik"), QStringLiteral("pigmik")).clear(); }

    void offByDefaultAndTheWindowLooksAsBefore() {
        Shown w;
        QVERIFY(!w.p.Contrast->Shown());
        // The readout widget is created only on the first SetShown(true); until then Readout()
        // returns nullptr.
        QCOMPARE(w.p.Contrast->Readout(), nullptr);  // not even made
        QCOMPARE(w.Shows(), QString());
        // Grabbed before the first SetShown(true), so the final comparison shows that hiding
        // restores the exact pixels and does more than hide the widgets.
        const QImage before = w.p.grab().toImage();
        w.p.Contrast->SetShown(true);
        QApplication::processEvents();
        QVERIFY(w.p.Contrast->Readout()->isVisible());
        QVERIFY(w.p.Contrast->FitButton()->isVisible());
        QVERIFY(w.p.grab().toImage() != before);
        w.p.Contrast->SetShown(false);
        QApplication::processEvents();
        QVERIFY(!w.p.Contrast->Readout()->isVisible());
        QVERIFY(!w.p.Contrast->FitButton()->isVisible());
        QCOMPARE(w.p.grab().toImage(), before);
    }

    void theMenuAndF2TurnItOnAndOffAndTheChoiceOutlivesTheRun() {
        {
            Shown w;
            QMenu* menu = OpenSampleMenu(w.p);
            QVERIFY(menu);
            QAction* show = MenuItem(menu, "contrast-shown");
            QAction* fit = MenuItem(menu, "contrast-fit");
            QVERIFY(show && fit);
            QVERIFY(show->isCheckable() && !show->isChecked());
            // Stays disabled until the readout is on, as the second opening of the menu below
            // confirms.
            QVERIFY(!fit->isEnabled());            // "подобрать" goes with the readout
            QVERIFY(MenuItem(menu, "edit-copy"));  // under the toolkit's edit items
            show->trigger();
            menu->close();
            QVERIFY(w.p.Contrast->Shown());
            QVERIFY(w.p.Contrast->Readout()->isVisible());
            QVERIFY(RememberedOn());
            menu = OpenSampleMenu(w.p);
            QVERIFY(menu);
            QVERIFY(MenuItem(menu, "contrast-shown")->isChecked());
            QVERIFY(MenuItem(menu, "contrast-fit")->isEnabled());
            menu->close();
        }
        {
            Shown w;  // the next run starts with it on
            QVERIFY(w.p.Contrast->Shown());
            QVERIFY(w.p.Contrast->Readout()->isVisible());
            // With no colours set, the starting pair already reads 8.4 : 1, which is AAA at the
            // default size.
            QVERIFY(w.Shows().startsWith(QStringLiteral("8.4 : 1 · AAA")));  // black on coral
            w.p.Text1->setFocus();
            QTest::keyClick(w.p.Text1, Qt::Key_F2);
            QVERIFY(!w.p.Contrast->Shown());
            QVERIFY(!RememberedOn());
            // F2 toggles the readout and is not inserted into the sample's text.
            QCOMPARE(w.p.Text1->toPlainText(), QStringLiteral("Введите Ваш текст"));  // no typing
            QTest::keyClick(w.p.Text1, Qt::Key_F2);
            QVERIFY(w.p.Contrast->Shown());
            // This third F2 turns the readout off again, so the third block checks that "off" is
            // remembered too and that the readout is again never created.
            QTest::keyClick(w.p.Text1, Qt::Key_F2);
        }
        {
            Shown w;
            QVERIFY(!w.p.Contrast->Shown());
            QCOMPARE(w.p.Contrast->Readout(), nullptr);
        }
    }

    void menuKeyBringsTheSameMenu() {
        Shown w;
        w.p.Text1->setFocus();
        // A context menu event marked as coming from the keyboard, as the menu key sends, instead
        // of a mouse click.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, {10, 10},
                              w.p.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(w.p.Text1, &key);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        QVERIFY(MenuItem(menu, "contrast-shown"));
        // The toolkit's own edit items come first; the contrast items are added to that same menu.
        QVERIFY(menu->actions().first()->text().startsWith(QStringLiteral("&Отменить")));
        menu->close();
    }

    void readsThePairForTheSamplesFont_data() {
        QTest::addColumn<unsigned>("text");
        QTest::addColumn<unsigned>("back");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("said");
        // Whole ratios appear without decimals, and light text on a dark background gives a
        // negative Lc written with a minus sign.
        QTest::newRow("black on white")
            << 0x000000u << 0xFFFFFFu << 9.75 << false << "21 : 1 · AAA · Lc 106.0"
            << "Контраст 21 : 1, AAA; APCA Lc 106.0";
        QTest::newRow("white on black")
            << 0xFFFFFFu << 0x000000u << 9.75 << false << "21 : 1 · AAA · Lc −107.9"
            << "Контраст 21 : 1, AAA; APCA Lc −107.9";
        QTest::newRow("767676 passes AA")
            << 0x767676u << 0xFFFFFFu << 9.75 << false << "4.54 : 1 · AA · Lc 71.6"
            << "Контраст 4.54 : 1, AA; APCA Lc 71.6";
        // 4.478 is not rounded up into a pass.
        QTest::newRow("777777 at 17 pt")
            << 0x777777u << 0xFFFFFFu << 17.0 << false << "4.47 : 1 · ниже AA · Lc 71.1"
            << "Контраст 4.47 : 1, ниже AA; APCA Lc 71.1";
        // From 18 pt, regular text counts as large and the lower large-text threshold applies; at
        // 17 pt the same ratio still falls below AA.
        QTest::newRow("777777 at 18 pt")
            << 0x777777u << 0xFFFFFFu << 18.0 << false << "4.47 : 1 · AA (крупный) · Lc 71.1"
            << "Контраст 4.47 : 1, AA для крупного текста; APCA Lc 71.1";
        // With bold, 14 pt already counts as large; the next row shows that 13 pt bold does not.
        QTest::newRow("777777 at 14 pt bold")
            << 0x777777u << 0xFFFFFFu << 14.0 << true << "4.47 : 1 · AA (крупный) · Lc 71.1"
            << "Контраст 4.47 : 1, AA для крупного текста; APCA Lc 71.1";
        QTest::newRow("777777 at 13 pt bold")
            << 0x777777u << 0xFFFFFFu << 13.0 << true << "4.47 : 1 · ниже AA · Lc 71.1"
            << "Контраст 4.47 : 1, ниже AA; APCA Lc 71.1";
        QTest::newRow("959595 fails even large")
            << 0x959595u << 0xFFFFFFu << 24.0 << false << "2.99 : 1 · ниже AA (крупный) · Lc 56.6"
            << "Контраст 2.99 : 1, ниже AA для крупного текста; APCA Lc 56.6";
        // Identical colours give the lowest possible ratio, 1 : 1, and an Lc of 0.0.
        QTest::newRow("the same colour")
            << 0xFF7F50u << 0xFF7F50u << 9.75 << false << "1 : 1 · ниже AA · Lc 0.0"
            << "Контраст 1 : 1, ниже AA; APCA Lc 0.0";
    }

    void readsThePairForTheSamplesFont() {
        QFETCH(unsigned, text);
        QFETCH(unsigned, back);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(QString, shown);
        QFETCH(QString, said);
        Shown w;
        w.p.Contrast->SetShown(true);
        // SetText1FontSize reports whether it accepted the size, and every row's size must be
        // accepted.
        QVERIFY(w.p.SetText1FontSize(points));
        w.p.SetText1FontBold(bold);
        w.Pair(text, back);
        QCOMPARE(w.Shows(), shown);
        // QTRY is needed because the description is set only once the change has settled, while
        // the readout above is compared at once.
        QTRY_COMPARE(w.p.accessibleDescription(), said);
        // Off, the screen reader still gets it: the pair swapped (APCA's sign turns), then back.
        w.p.Contrast->SetShown(false);
        w.Pair(back, text);
        // Swapping two identical colours changes nothing, so for that row the description could
        // not differ.
        if (text != back) QTRY_VERIFY(w.p.accessibleDescription() != said);
        w.Pair(text, back);
        QTRY_COMPARE(w.p.accessibleDescription(), said);
        // While the readout is off, restoring the pair updates the description but the readout
        // text stays empty.
        QCOMPARE(w.Shows(), QString());
    }

    void plusReadsOneToOne() {
        Shown w;
        w.p.Contrast->SetShown(true);
        QTest::mouseClick(w.f.Check1, Qt::LeftButton);  // the text takes the background colour
        // Both sides now have the same colour, so the ratio is 1 : 1 and fails AA at any size.
        QVERIFY(w.Shows().startsWith(QStringLiteral("1 : 1 · ниже AA")));
    }

    void theFontChangesTheLevelAtOnce() {
        Shown w;
        w.p.Contrast->SetShown(true);
        w.Pair(0x777777, 0xFFFFFF);
        // There is no QTRY here because the level follows each font change synchronously.
        QVERIFY(w.Shows().startsWith(QStringLiteral("4.47 : 1 · ниже AA ·")));
        QVERIFY(w.p.SetText1FontSize(18));
        QVERIFY(w.Shows().startsWith(QStringLiteral("4.47 : 1 · AA (крупный)")));
        QVERIFY(w.p.SetText1FontSize(14));
        QVERIFY(w.Shows().startsWith(QStringLiteral("4.47 : 1 · ниже AA ·")));
        // Bold at 14 pt meets the large-text threshold for bold, so "AA (крупный)" returns without
        // any size change.
        w.p.SetText1FontBold(true);
        QVERIFY(w.Shows().startsWith(QStringLiteral("4.47 : 1 · AA (крупный)")));
    }

    // Every step of a mouse drag on the brightness slider shows the pair as it stands; the screen
    // reader is told after the drag has come to rest, not during it (how many times it is told is
    // read
    // over the real accessibility bus, test_contrast_bus.sh).
    void followsABrightnessDragAndTellsTheReaderOnceItSettles() {
        Shown w;
        QVERIFY(QTest::qWaitForWindowActive(&w.f));
        w.p.Contrast->SetShown(true);
        // Turning the readout on also updates the description after the settle delay, so the test
        // waits for that before storing `before`.
        QTRY_VERIFY(w.p.accessibleDescription().startsWith(QStringLiteral("Контраст 8.4 : 1")));
        const QString before = w.p.accessibleDescription();
        // Slider1[3] is the brightness slider; the fit test's SliderValues(...).mid(0, 3) shows
        // that the first three sliders hold the negated red, green and blue.
        Slider* b = w.f.Slider1[3];
        const QPoint start = HandleRect(b).center();
        QTest::mousePress(b, Qt::LeftButton, {}, start);
        QStringList seen;
        // Fifteen moves of 4 px each, reaching 60 px below the handle's centre.
        for (int dy = 4; dy <= 60; dy += 4) {
            QTest::mouseMove(b, start + QPoint(0, dy));  // down: darker
            const ColorValue back = w.p.Text1BackColor();
            QCOMPARE(back, w.f.ShownColor);
            const double ratio = ContrastRatio(w.p.Text1ForeColor(), back);
            // At each step, the start of the readout must match RatioText and LevelText for the
            // pair actually on the sample, with the font treated as not large.
            QVERIFY2(w.Shows().startsWith(QString::fromStdString(RatioText(ratio)) +
                                          QStringLiteral(" · ") +
                                          QString::fromStdString(LevelText(LevelOf(ratio, false)))),
                     qPrintable(w.Shows()));
            seen << w.Shows();
            // Each pause is one sixth of the settle time, so no gap between steps reaches it and
            // the description stays at `before` for the whole drag.
            QTest::qWait(ContrastDisplay::kSettleMs / 6);  // a drag's pace
            QCOMPARE(w.p.accessibleDescription(), before);
        }
        QTest::mouseRelease(b, Qt::LeftButton, {}, start + QPoint(0, 60));
        seen.removeDuplicates();
        // Fewer than six distinct readings would mean the readout lagged behind or skipped steps.
        QVERIFY2(seen.size() > 5, qPrintable(seen.join('|')));  // it changed along the way
        // After the release, the settle delay runs out and the description moves to the resting
        // pair.
        QTRY_VERIFY(w.p.accessibleDescription() != before);
        const double ratio = ContrastRatio(w.p.Text1ForeColor(), w.p.Text1BackColor());
        QVERIFY(w.p.accessibleDescription().startsWith(QStringLiteral("Контраст ") +
                                                       QString::fromStdString(RatioText(ratio))));
    }

    // A failing pair: the edited colour goes to the nearest brightness that passes, one step
    // nearer would not, and the other colour stays.
    void fitMovesTheEditedColourJustOverTheLine_data() {
        QTest::addColumn<bool>("editText");
        QTest::addColumn<unsigned>("text");
        QTest::addColumn<unsigned>("back");
        QTest::addColumn<double>("points");
        // Stored as an int so QTest can carry it; it is cast back to ContrastLevel when the
        // required ratio is worked out.
        QTest::addColumn<int>("goal");  // ContrastLevel
        QTest::newRow("text 777777 on white")
            << true << 0x777777u << 0xFFFFFFu << 9.75 << int(ContrastLevel::AA);
        // With editText false, the background is the edited colour, which is the state Pair
        // leaves.
        QTest::newRow("background under black")
            << false << 0x000000u << 0x333333u << 9.75 << int(ContrastLevel::AA);
        QTest::newRow("coral text on white")
            << true << 0xFF7F50u << 0xFFFFFFu << 9.75 << int(ContrastLevel::AA);
        QTest::newRow("large: 959595 on white")
            << true << 0x959595u << 0xFFFFFFu << 20.0 << int(ContrastLevel::AA);
        // A pair that already meets AA is fitted towards AAA, the next level up.
        QTest::newRow("AA already: AAA next")
            << true << 0x767676u << 0xFFFFFFu << 9.75 << int(ContrastLevel::AAA);
    }

    void fitMovesTheEditedColourJustOverTheLine() {
        QFETCH(bool, editText);
        QFETCH(unsigned, text);
        QFETCH(unsigned, back);
        QFETCH(double, points);
        QFETCH(int, goal);
        Shown w;
        w.p.Contrast->SetShown(true);
        QVERIFY(w.p.SetText1FontSize(points));
        w.Pair(text, back);
        // Pair leaves the background edited, so the text rows click Option1 to make the text the
        // edited colour again.
        if (editText) QTest::mouseClick(w.f.Option1, Qt::LeftButton);
        const ColorValue start = editText ? Web(text) : Web(back);
        const ColorValue other = editText ? Web(back) : Web(text);
        QCOMPARE(w.f.ShownColor, start);
        // Bold is passed as false because no row sets it.
        const bool large = IsLargeText(points, false);
        // The ratio the goal level requires at this size; the moved pair must reach it.
        const double need = RequiredRatio(static_cast<ContrastLevel>(goal), large);

        QTest::mouseClick(w.p.Contrast->FitButton(), Qt::LeftButton);

        const ColorValue moved = w.f.ShownColor;
        QVERIFY(moved != start);
        QCOMPARE(editText ? w.p.Text1ForeColor() : w.p.Text1BackColor(), moved);
        QCOMPARE(editText ? w.p.Text1BackColor() : w.p.Text1ForeColor(), other);
        QVERIFY(ContrastRatio(moved, other) >= need);
        // Every field followed, as after any slider-driven refresh.
        QCOMPARE(ValueTexts(w.f)[0], QString::number(moved));
        QCOMPARE(w.f.Text1[0]->text(), QString::number(GetRed(moved)));
        QCOMPARE(SliderValues(w.f).mid(0, 3),
                 (QList<int>{-GetRed(moved), -GetGreen(moved), -GetBlue(moved)}));
        // On the brightness axis of the start, and no brightness nearer the start passes.
        const BrightnessBase base =
            TakeBrightnessBase({-GetRed(start), -GetGreen(start), -GetBlue(start)});
        auto at = [&](int v) {
            return ComposeColor(-BrightenedSliderValue(base, 0, v),
                                -BrightenedSliderValue(base, 1, v),
                                -BrightenedSliderValue(base, 2, v));
        };
        // `reach` becomes the smallest brightness step, in either direction, that lands exactly on
        // `moved`; if it stays 0, `moved` is not on the start colour's axis.
        int reach = 0;
        for (int v = 1; v <= 255 && !reach; ++v) {
            if (at(v) == moved || at(-v) == moved) reach = v;
        }
        QVERIFY(reach > 0);
        // Every nearer step on either side must fail the goal, which shows that fit stopped at the
        // first step that passes.
        for (int v = 1; v < reach; ++v) {
            QVERIFY(ContrastRatio(at(v), other) < need);
            QVERIFY(ContrastRatio(at(-v), other) < need);
        }
        QVERIFY(w.Shows().contains(
            QString::fromStdString(LevelText(LevelOf(ContrastRatio(moved, other), large)))));
    }

    void fitWithNothingOnTheAxisSaysSoAndChangesNothing() {
        Shown w;
        w.p.Contrast->SetShown(true);
        w.Pair(0x000000, 0x777777);  // AA; AAA lies beyond black and white alike
        QTest::mouseClick(w.f.Option1, Qt::LeftButton);
        const QList<int> sliders = SliderValues(w.f);
        const QStringList values = ValueTexts(w.f);
        w.p.Text1->setFocus();
        // F3 does what the fit button does, as long as the readout is on.
        QTest::keyClick(w.p.Text1, Qt::Key_F3);
        QCOMPARE(SliderValues(w.f), sliders);
        QCOMPARE(ValueTexts(w.f), values);
        // The text is still black, the colour it had before F3.
        QCOMPARE(w.p.Text1ForeColor(), 0);
        QCOMPARE(w.Shows(), QStringLiteral("нет цвета с AAA на оси яркости"));
        QVERIFY(w.p.accessibleDescription().endsWith(
            QStringLiteral("Подбор: нет цвета с AAA на оси яркости")));
        // The next change brings the reading back.
        ShowThroughSliders(w.f, 0x101010);
        // The "no colour" message gives way to an ordinary reading once the colour changes;
        // 0x101010 is a grey, so the order of its bytes does not matter.
        QVERIFY(w.Shows().contains(QStringLiteral(" : 1 · ")));

        // Already AAA: said, nothing moves.
        ShowThroughSliders(w.f, 0);
        // Leaves black text on a white background, with the background edited; the pair is already
        // AAA, so there is no higher level to fit to.
        w.Pair(0x000000, 0xFFFFFF);
        QTest::mouseClick(w.p.Contrast->FitButton(), Qt::LeftButton);
        // The white background is still the shown colour, so nothing moved.
        QCOMPARE(w.f.ShownColor, Web(0xFFFFFF));
        QCOMPARE(w.Shows(), QStringLiteral("уже AAA"));

        // "+" ties both colours: no brightness parts them.
        QTest::mouseClick(w.f.Check1, Qt::LeftButton);
        // After "+", text and background share this one colour.
        const ColorValue tied = w.f.ShownColor;
        QTest::mouseClick(w.p.Contrast->FitButton(), Qt::LeftButton);
        QCOMPARE(w.f.ShownColor, tied);
        // With the two colours tied the ratio stays at 1 : 1, so the goal is AA and no point on
        // the axis reaches it.
        QCOMPARE(w.Shows(), QStringLiteral("нет цвета с AA на оси яркости"));
    }

    void f3DoesNothingWhileTheReadoutIsOff() {
        Shown w;
        w.Pair(0x777777, 0xFFFFFF);
        QTest::mouseClick(w.f.Option1, Qt::LeftButton);
        w.p.Text1->setFocus();
        // With the readout off, F3 leaves the colour unchanged.
        QTest::keyClick(w.p.Text1, Qt::Key_F3);
        QCOMPARE(w.f.ShownColor, Web(0x777777));
        QTest::keyClick(w.p.Text1, Qt::Key_F2);
        // F2 turns the readout on, and the same F3 then moves 777777 on white to 767676, which is
        // the row that passes AA in the data above.
        QTest::keyClick(w.p.Text1, Qt::Key_F3);
        QCOMPARE(w.f.ShownColor, Web(0x767676));
    }

    // The readout sits at the foot of the window, clear of the grip, and keeps there on a resize;
    // presses on it move the window as presses on the sample do.
    void staysAtTheFootClearOfTheGrip() {
        Shown w;
        w.p.Contrast->SetShown(true);
        QApplication::processEvents();
        QWidget* readout = w.p.Contrast->Readout();
        QAbstractButton* fit = w.p.Contrast->FitButton();
        // The button ends three pixels above the window's bottom edge; this is checked again after
        // the resize, where 120 − 3 gives 117.
        QCOMPARE(fit->geometry().bottom(), w.p.height() - 3);
        // Text2 is the grip, and the fit button ends to the left of it.
        QVERIFY(fit->geometry().right() < w.p.Text2->geometry().left());
        QVERIFY(readout->geometry().right() < fit->geometry().left());
        // The readout lets presses through to the preview beneath it.
        QVERIFY(readout->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The button never takes keyboard focus, so clicking it leaves focus where it was, for
        // example on the sample where F2 and F3 are pressed.
        QCOMPARE(fit->focusPolicy(), Qt::NoFocus);
        // Stacked under the grip, which a window shrunk to nearly nothing still needs.
        const QObjectList stack = w.p.children();
        // Siblings later in children() are stacked above earlier ones, so the grip is drawn over
        // both the fit button and the readout.
        QVERIFY(stack.indexOf(w.p.Text2) > stack.indexOf(fit));
        QVERIFY(stack.indexOf(w.p.Text2) > stack.indexOf(readout));
        w.p.resize(600, 120);
        QCOMPARE(fit->geometry().bottom(), 117);
        // After the resize, the button still ends to the left of the grip's column.
        QVERIFY(fit->geometry().right() < w.p.width() - w.p.Text2->width());
    }
};

PIGMIK_WIDGET_TEST_MAIN(ContrastDisplayTest)
#include "test_contrast_display.moc"

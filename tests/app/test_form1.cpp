// The main window as it opens, its refresh cycle and its shutdown, driven through the real widgets.
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

#include "WidgetTest.h"

class Form1Test : public QObject {
    Q_OBJECT

  private slots:
    void opensOnCoral() {
        Form1 f;
        // The level fields show red 255, green 127, blue 80 and brightness 0. The sliders hold the
        // negatives of these, so each level is minus its slider's value.
        QCOMPARE(LevelTexts(f), (QStringList{"255", "127", "80", "0"}));
        QCOMPARE(ValueTexts(f), (QStringList{"5275647", "FF7F50", "coral", "коралл"}));
        QCOMPARE(SliderValues(f), (QList<int>{-255, -127, -80, 0}));
        // All three colour fields start on coral, 5275647.
        QCOMPARE(f.PickedColor, 5275647);
        QCOMPARE(f.ShownColor, 5275647);
        QCOMPARE(f.LastNamedColor, 5275647);
        QVERIFY(!f.Picture3->isHidden());
        QVERIFY(f.List1->isHidden());
        QVERIFY(f.Picture2->isHidden());
        QVERIFY(f.Option4->isChecked());
        QVERIFY(f.Option2->isChecked());
        QVERIFY(!f.Option1->isChecked());
        QVERIFY(!f.Check1->isChecked());
        QVERIFY(!f.Check2->isChecked());
        QVERIFY(!f.Timer1->isActive());
        QVERIFY(!f.Timer2->isActive());
        // Timer1 ticks every 500 ms and Timer2 every 1000 ms, and both are stopped on opening.
        QCOMPARE(f.Timer1->interval(), 500);
        QCOMPARE(f.Timer2->interval(), 1000);
        // The preview was shown by the load, before the main window, and took the colour.
        QVERIFY(f.Preview().isVisible());
        QVERIFY(!f.isVisible());
        // The preview's background and grip take the colour, while its text stays black (0).
        QCOMPARE(f.Preview().Text1BackColor(), 5275647);
        QCOMPARE(f.Preview().Text2BackColor(), 5275647);
        QCOMPARE(f.Preview().Text1ForeColor(), 0);
    }

    void windowIsFixedAndLaidOutInTwips() {
        Form1 f;
        f.ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // 364 by 230 pixels is the twip layout divided by 15.
        QCOMPARE(f.size(), QSize(364, 230));
        // Equal minimum and maximum sizes make the window fixed.
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(f.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(f.windowTitle(), QStringLiteral("Пигмик ver. 5.1"));

        struct Place {
            QWidget* widget;
            QRect twips;
        };
        const Place places[] = {
            {f.Frame1, {75, 45, 3870, 2010}},      {f.Frame4, {3975, 45, 1380, 2910}},
            {f.Text2[0], {90, 2175, 960, 300}},    {f.Text2[1], {1170, 2175, 765, 300}},
            {f.Check2, {1950, 2175, 195, 300}},    {f.Text2[2], {2295, 2175, 1590, 300}},
            {f.Text2[3], {90, 2565, 2235, 300}},   {f.Label141, {2580, 2625, 1230, 225}},
            {f.Command1, {90, 3000, 1200, 330}},   {f.Command3, {1365, 3000, 1200, 330}},
            {f.Command4, {2655, 3000, 1200, 330}}, {f.Option1, {3975, 3000, 555, 330}},
            {f.Check1, {4590, 3000, 210, 330}},    {f.Option2, {4860, 3000, 480, 330}},
            {f.Option4, {90, 225, 1050, 285}},     {f.Option5, {1365, 225, 1140, 285}},
            {f.Option6, {2775, 225, 960, 285}},    {f.Picture3, {105, 585, 3660, 1305}},
            {f.List1, {120, 615, 3630, 1230}},     {f.Picture2, {120, 600, 3645, 1290}},
            {f.Slider1[0], {165, 195, 255, 2385}}, {f.Slider1[1], {435, 195, 255, 2385}},
            {f.Slider1[2], {690, 195, 255, 2385}}, {f.Slider1[3], {1005, 195, 255, 2385}},
            {f.Text1[0], {135, 2580, 270, 210}},   {f.Text1[1], {405, 2580, 270, 210}},
            {f.Text1[2], {675, 2580, 270, 210}},   {f.Text1[3], {960, 2580, 285, 210}},
        };
        // Twips become pixels by integer division by 15. For example, Frame1's {75, 45, 3870,
        // 2010} must sit at (5, 3) and measure 258 by 134 pixels.
        for (const Place& p : places) {
            const QRect px(p.twips.x() / 15, p.twips.y() / 15, p.twips.width() / 15,
                           p.twips.height() / 15);
            QVERIFY2(p.widget->geometry() == px, qPrintable(p.widget->objectName()));
            // Every placed widget must also carry an accessible name.
            QVERIFY2(!p.widget->accessibleName().isEmpty(), qPrintable(p.widget->objectName()));
        }
        QCOMPARE(f.Frame1->title(), QStringLiteral("Вид отображения цветовой гаммы"));
        // The blank padding is part of the exact title.
        QCOMPARE(f.Frame4->title(), QStringLiteral("  Настройка   "));
        // Component sliders run from -255 to 0, while brightness runs from -255 to 255.
        QCOMPARE(f.Slider1[0]->minimum(), -255);
        QCOMPARE(f.Slider1[0]->maximum(), 0);
        QCOMPARE(f.Slider1[3]->minimum(), -255);
        QCOMPARE(f.Slider1[3]->maximum(), 255);
        QCOMPARE(f.Text2[0]->maxLength(), 8);
        QCOMPARE(f.Text2[1]->maxLength(), 6);
        QVERIFY(f.Text2[2]->isReadOnly());
        QVERIFY(f.Text2[3]->isReadOnly());
        QCOMPARE(f.Text1[0]->maxLength(), 3);
        QCOMPARE(f.Text1[3]->maxLength(), 4);
        // The red level field has a pale red base, and the blue one a pale cyan base.
        QCOMPARE(f.Text1[0]->palette().color(QPalette::Base), QColor(0xFF, 0x80, 0x80));
        QCOMPARE(f.Text1[2]->palette().color(QPalette::Base), QColor(0x80, 0xFF, 0xFF));
        QCOMPARE(f.Label141->palette().color(QPalette::WindowText), QColor(0xFF, 0x00, 0xFF));
    }

    void tooltipsAreExact() {
        Form1 f;
        const std::pair<QWidget*, const char*> tips[] = {
            {f.Check2, " Смена регистра шестнадцатеричного значения "},
            {f.Option2, " Точная подстройка цвета фона "},
            {f.Option1, " Точная подстройка цвета текста "},
            {f.Command4, " Захват цвета с экрана "},
            {f.Command3, " Кнопка для особо одарённых "},
            {f.Text2[0], " Двойной щелчёк - скопировать в Буфер обмена десятичное значение цвета "},
            {f.Text2[1],
             " Двойной щелчёк - скопировать в Буфер обмена шестнадцатеричное значение цвета "},
            {f.Text2[2], " Двойной щелчёк - скопировать в Буфер обмена текстовое значение цвета "},
            {f.Text2[3], " Двойной щелчёк - скопировать в Буфер обмена "},
            {f.Label141, " Проверить наличие новой версии в Интернете "},
            {f.Picture2, " Палитра цветов "},
            {f.Picture3, " Стандартный набор цветов браузера "},
            {f.Text1[0], "  Уровень КРАСНОЙ составляющей "},
            {f.Text1[1], " Уровень ЗЕЛЁНОЙ составляющей "},
            {f.Text1[2], " Уровень СИНЕЙ составляющей "},
            {f.Text1[3], " "},
            {f.Command1, ""},
        };
        // Tooltips must match exactly, blanks included: Text1[3]'s tip is a single space, and
        // Command1 has no tip.
        for (const auto& [widget, tip] : tips) QCOMPARE(widget->toolTip(), QString::fromUtf8(tip));
    }

    void cvetRebuildsTheColourFromTheSliders() {
        Form1 f;
        // Starting from black through the sliders means the writes below are a real change back to
        // coral.
        ShowThroughSliders(f, 0);
        f.Slider1[0]->SetValue(-255);
        f.Slider1[1]->SetValue(-127);
        f.Slider1[2]->SetValue(-80);
        f.Slider1[3]->SetValue(25);
        // Cvet reads all four sliders. A brightness of 25 shows as level "-25", and coral is still
        // both the shown and the picked colour.
        f.Cvet();
        QCOMPARE(f.ShownColor, 5275647);
        QCOMPARE(f.PickedColor, 5275647);
        QCOMPARE(LevelTexts(f), (QStringList{"255", "127", "80", "-25"}));
        QCOMPARE(ValueTexts(f), (QStringList{"5275647", "FF7F50", "coral", "коралл"}));
        f.Slider1[3]->SetValue(-40);
        f.Cvet();
        QCOMPARE(f.Text1[3]->text(), QStringLiteral("40"));
        QCOMPARE(SliderValues(f), (QList<int>{-255, -127, -80, -40}));  // Cvet never moves them
    }

    void namesFollowTheCatalogue_data() {
        QTest::addColumn<ColorValue>("color");
        QTest::addColumn<QStringList>("values");
        // The columns are the decimal, hex, web name and Russian name fields. An empty string
        // marks a name the catalogue lacks.
        QTest::newRow("black") << 0 << QStringList{"0", "000000", "black", "чёрный"};
        QTest::newRow("white") << 16777215 << QStringList{"16777215", "FFFFFF", "white", "белый"};
        QTest::newRow("russian only")
            << 14392 << QStringList{"14392", "383800", "", "оливковый (рус)"};
        QTest::newRow("web only") << 11394815
                                  << QStringList{"11394815", "FFDEAD", "navajowhite", ""};
        QTest::newRow("unnamed") << 5275646 << QStringList{"5275646", "FE7F50", "", ""};
        // 10 + 15·256 + 16·65536 = 1052426. The hex keeps two digits per level, red first, so it
        // reads "0A0F10".
        QTest::newRow("low levels")
            << ComposeColor(10, 15, 16) << QStringList{"1052426", "0A0F10", "", ""};
    }

    void namesFollowTheCatalogue() {
        QFETCH(ColorValue, color);
        QFETCH(QStringList, values);
        // Both routes, a typed value and the sliders, must end in the same texts and the same
        // state.
        for (bool sliders : {false, true}) {
            Form1 f;  // starts on coral, so every row is reached from a named colour
            sliders ? ShowThroughSliders(f, color) : ShowThroughValue(f, color);
            QCOMPARE(ValueTexts(f), values);
            // LastNamedColor follows the colour even when no name is found, as in the unnamed
            // rows.
            QCOMPARE(f.LastNamedColor, color);
            QCOMPARE(f.PickedColor, f.ShownColor);
            QCOMPARE(f.ShownColor, ComposeColor(f.LevelRed, f.LevelGreen, f.LevelBlue));
        }
    }

    void sameColourTwiceKeepsTheNames() {
        Form1 f;
        f.WebName = QStringLiteral("kept");  // a name that only an unchanged colour would keep
        f.LabelTextCvet();
        // On coral, the catalogue's "coral" replaces the planted name.
        QCOMPARE(f.Text2[2]->text(), QStringLiteral("coral"));
        ShowThroughValue(f, 5275646);
        f.WebName = QStringLiteral("kept");
        f.LabelTextCvet();
        // After moving to the unnamed 5275646, a planted name survives another LabelTextCvet call.
        QCOMPARE(f.Text2[2]->text(), QStringLiteral("kept"));
    }

    void check2ChangesOnlyTheLetterCase() {
        Form1 f;
        // 0xABCDEF packs red as 0xEF, green as 0xCD and blue as 0xAB, hence "EFCDAB" in the hex
        // field.
        ShowThroughValue(f, 0xABCDEF);
        const QStringList before = ValueTexts(f);
        const QStringList levels = LevelTexts(f);
        const ColorValue back = f.Preview().Text1BackColor();
        QTest::mouseClick(f.Check2, Qt::LeftButton);
        QCOMPARE(f.Text2[1]->text(), QStringLiteral("efcdab"));
        QCOMPARE(f.HexText, QStringLiteral("efcdab"));
        // Only the hex field's letters change case. HexRed stays upper case, and the decimal
        // value, the levels and the preview are unchanged.
        QCOMPARE(f.HexRed, QStringLiteral("EF"));
        QCOMPARE(f.Text2[0]->text(), before[0]);
        QCOMPARE(LevelTexts(f), levels);
        QCOMPARE(f.Preview().Text1BackColor(), back);
        ShowThroughValue(f, 5275647);  // the case stays for later refreshes
        QCOMPARE(f.Text2[1]->text(), QStringLiteral("ff7f50"));
        QTest::mouseClick(f.Check2, Qt::LeftButton);
        QCOMPARE(f.Text2[1]->text(), QStringLiteral("FF7F50"));
    }

    void refreshOverwritesTextTypedWithoutEnter() {
        Form1 f;
        f.Text2[0]->setFocus();
        f.Text2[0]->selectAll();
        // Text typed without Enter applies no colour, and the next refresh overwrites it.
        QTest::keyClicks(f.Text2[0], "123");
        f.Text2[1]->selectAll();
        QTest::keyClicks(f.Text2[1], "ABC");
        QTest::keyClicks(f.Text1[0], "9");
        ShowThroughSliders(f, 65280);
        // 65280 packs green alone at 255, so red's level field reads 0.
        QCOMPARE(ValueTexts(f), (QStringList{"65280", "00FF00", "lime", "липовый"}));
        QCOMPARE(f.Text1[0]->text(), QStringLiteral("0"));
    }

    void previewFollowsTheTargets() {
        Form1 f;
        Form3& p = f.Preview();
        // "+" with the background target: background, grip and text all take the colour.
        f.Check1->setChecked(true);
        ShowThroughValue(f, 65535);
        QCOMPARE(p.Text1BackColor(), 65535);
        QCOMPARE(p.Text2BackColor(), 65535);
        QCOMPARE(p.Text1ForeColor(), 65535);
        // The text target alone leaves the background.
        f.Check1->setChecked(false);
        f.Option1->setChecked(true);
        ShowThroughSliders(f, 255);
        QCOMPARE(p.Text1ForeColor(), 255);
        QCOMPARE(p.Text1BackColor(), 65535);
        // SkipPreview spares exactly one refresh.
        f.SkipPreview = 1;
        ShowThroughSliders(f, 0);
        // The counter is used up by the one refresh it skips, and the preview keeps all its old
        // colours.
        QCOMPARE(f.SkipPreview, std::int16_t{0});
        QCOMPARE(p.Text1ForeColor(), 255);
        QCOMPARE(p.Text1BackColor(), 65535);
        QCOMPARE(p.Text2BackColor(), 65535);
        // The next refresh reaches the preview again.
        ShowThroughSliders(f, 1);
        QCOMPARE(p.Text1ForeColor(), 1);
    }

    void writesFromCodeRaiseNoEvents() {
        Form1 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QList<QSignalSpy*> spies;
        // The slider spies are added first, so spies[1] below belongs to Slider1[1].
        for (Slider* s : f.Slider1) spies << new QSignalSpy(s, &Slider::Scroll);
        for (TextField* t : f.Text1) spies << new QSignalSpy(t, &TextField::KeyUp);
        for (TextField* t : f.Text2) spies << new QSignalSpy(t, &TextField::KeyUp);
        for (int i = 0; i < 4; ++i) f.Slider1[i]->SetValue(-17 - i);
        f.Cvet();
        ShowThroughValue(f, 123456);
        // None of SetValue, Cvet or ShowThroughValue may raise Scroll or KeyUp.
        for (QSignalSpy* spy : spies) QCOMPARE(spy->count(), 0);
        // The same slider moved by the user does raise Scroll.
        f.Slider1[1]->setFocus();
        QTest::keyClick(f.Slider1[1], Qt::Key_Up);
        QCOMPARE(spies[1]->count(), 1);
        qDeleteAll(spies);
    }

    void componentSlidersHaveTheirMinimumAtTheTop() {
        Form1 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        Slider* s = f.Slider1[0];
        s->SetValue(-100);
        s->setFocus();
        QTest::keyClick(s, Qt::Key_Up);  // up raises the level: the value goes toward -255
        QCOMPARE(s->value(), -101);
        // PageDown moves 5 toward 0 and so lowers the level: -101 becomes -96.
        QTest::keyClick(s, Qt::Key_PageDown);
        QCOMPARE(s->value(), -96);
        // Home and End reach the two ends of the range, -255 and 0.
        QTest::keyClick(s, Qt::Key_Home);
        QCOMPARE(s->value(), -255);
        QTest::keyClick(s, Qt::Key_End);
        QCOMPARE(s->value(), 0);
        // A click in the channel above the thumb pages toward the top, that is toward -255.
        s->SetValue(-100);
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() / 2, 3));
        // One page step of 5 from -100 toward the top gives -105.
        QCOMPARE(s->value(), -105);
    }

    void closingEndsEveryWindow() {
        Form1 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.Preview().isVisible());
        // close must succeed and must hide the preview window along with the main window.
        QVERIFY(f.close());
        QVERIFY(!f.Preview().isVisible());
    }
};

PIGMIK_WIDGET_TEST_MAIN(Form1Test)
#include "test_form1.moc"

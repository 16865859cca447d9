// Our font chooser: it opens on the request and writes the user's choice back in the classic
// fields. Driven through its widgets; the one test of the real wait closes it by script.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QTimer>

#include "FontChooser.h"
#include "WidgetTest.h"

namespace {

// Builds the request the chooser opens on: PointSize is in tenths, so 100 opens as "10", and
// kEffects is among the flags; withoutEffectsTheirControlsAreHidden shows that leaving it out
// hides the effects group.
FontRequest Request(const QString& face, int tenths, ColorValue color) {
    FontRequest r;
    r.Font.FaceName = face;
    r.Font.Height = 13;
    r.PointSize = tenths;
    r.Flags = kScreenFonts | kInitToLogicalFont | kEffects;
    r.Color = color;
    r.FontType = kScreenFontType;
    return r;
}

// The OK button of the chooser's button box; several tests check whether it is enabled.
QPushButton* Ok(FontChooser& c) {
    return c.Buttons->button(QDialogButtonBox::Ok);
}

}  // namespace

class FontChooserTest : public QObject {
    Q_OBJECT

  private slots:
    void opensOnTheRequest() {
        FontRequest r = Request(QStringLiteral("MS Sans Serif"), 100, 0);
        // A weight of 700 opens with Bold checked; non-zero Italic and StrikeOut open their boxes
        // checked, while Underline, left unset, stays unchecked.
        r.Font.Weight = 700;
        r.Font.Italic = 1;
        r.Font.StrikeOut = 1;
        FontChooser c(r);
        QCOMPARE(c.windowTitle(), QStringLiteral("Шрифт"));
        QCOMPARE(c.Face->currentText(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(c.Size->currentText(), QStringLiteral("10"));
        QVERIFY(c.Bold->isChecked());
        QVERIFY(c.Italic->isChecked());
        QVERIFY(c.Strikeout->isChecked());
        QVERIFY(!c.Underline->isChecked());
        QCOMPARE(c.Colour->currentText(), QStringLiteral("Чёрный"));
        QCOMPARE(Ok(c)->text(), QStringLiteral("ОК"));
        QCOMPARE(c.Buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        QVERIFY(!c.Effects->isHidden());
        QVERIFY(Ok(c)->isEnabled());
        // The chooser is not modal, so other windows stay usable; the real-wait test checks this
        // as well.
        QCOMPARE(c.windowModality(), Qt::NonModal);
    }

    void offersTheSixteenColoursAndTheOneItOpenedWith() {
        const ColorValue classic[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                      0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                      0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
        // A colour among the sixteen selects its own entry and adds nothing to the list.
        FontChooser plain(Request(QStringLiteral("Sans"), 100, 0x808000));
        QCOMPARE(plain.Colour->count(), 16);
        for (int i = 0; i < 16; ++i) QCOMPARE(plain.Colour->itemData(i).toInt(), classic[i]);
        QCOMPARE(plain.Colour->currentText(), QStringLiteral("Сине-зелёный"));  // teal
        // A colour outside the sixteen is appended as a seventeenth entry, selected, and named by
        // its hex digits.
        FontChooser coral(Request(QStringLiteral("Sans"), 100, 5275647));
        QCOMPARE(coral.Colour->count(), 17);
        QCOMPARE(coral.Colour->currentIndex(), 16);
        QCOMPARE(coral.Colour->currentData().toInt(), 5275647);
        QVERIFY(coral.Colour->currentText().contains(QStringLiteral("FF7F50")));
    }

    void writesTheChoiceBack() {
        FontRequest r = Request(QStringLiteral("MS Sans Serif"), 100, 5275647);
        FontChooser c(r);
        c.Face->setCurrentText(QStringLiteral("Liberation Serif"));
        // A comma is read as the decimal point, which gives 105 tenths.
        c.Size->setCurrentText(QStringLiteral("10,5"));
        c.Bold->setChecked(true);
        c.Underline->setChecked(true);
        c.Colour->setCurrentIndex(c.Colour->findText(QStringLiteral("Тёмно-синий")));
        c.WriteAnswer(r);
        QCOMPARE(r.Font.FaceName, QStringLiteral("Liberation Serif"));
        QCOMPARE(r.PointSize, 105);
        // The height is negative and in logical pixels at the chooser's vertical DPI: at 96 dpi,
        // 10.5 × 96 / 72 = 14, so the height is −14.
        QCOMPARE(r.Font.Height, -qRound(10.5 * c.logicalDpiY() / 72.0));
        QCOMPARE(r.Font.Weight, 700);
        QCOMPARE(r.Font.Italic, 0);
        QCOMPARE(r.Font.Underline, 1);
        QCOMPARE(r.Font.StrikeOut, 0);
        QCOMPARE(r.Color, ComposeColor(0, 0, 128));
        // With Bold checked, FontType gets the bold flag; with Bold unchecked it gets the regular
        // flag instead, plus the italic flag when Italic is on.
        QCOMPARE(r.FontType, std::uint16_t(kScreenFontType | kBoldFontType));
        c.Bold->setChecked(false);
        c.Italic->setChecked(true);
        // Index 16 is the appended opening colour, so that colour is written back unchanged.
        c.Colour->setCurrentIndex(16);  // the colour it opened with
        c.WriteAnswer(r);
        QCOMPARE(r.Color, 5275647);
        QCOMPARE(r.FontType, std::uint16_t(kScreenFontType | kRegularFontType | kItalicFontType));
        QCOMPARE(r.Font.Weight, 400);
        QCOMPARE(r.Font.Italic, 1);
    }

    void sizesTheChooserTakes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("tenths");  // 0: not taken, OK is off
        QTest::newRow("whole") << "12" << 120;
        QTest::newRow("point") << "10.5" << 105;
        // Surrounding spaces are trimmed and the comma is read as a point.
        QTest::newRow("comma") << " 9,75 " << 98;
        // ChosenSize rounds to tenths, half to even: 10.25 becomes 10.2, and the expected 102
        // proves the rounding happened there, because qRound(102.5) would give 103; 9.75 becomes
        // 9.8 in the same way.
        QTest::newRow("hundredths, half to even") << "10.25" << 102;
        QTest::newRow("smallest") << "1" << 10;
        QTest::newRow("largest") << "1638" << 16380;
        // Sizes from 1 to 1638 points are accepted; a size outside that range, text that is not a
        // number, or an empty field disables OK.
        QTest::newRow("too small") << "0.5" << 0;
        QTest::newRow("too large") << "1639" << 0;
        QTest::newRow("no number") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void sizesTheChooserTakes() {
        QFETCH(QString, typed);
        QFETCH(int, tenths);
        FontChooser c(Request(QStringLiteral("Sans"), 100, 0));
        c.Size->setCurrentText(typed);
        QCOMPARE(Ok(c)->isEnabled(), tenths != 0);
        // ChosenSize is dereferenced only when the size was accepted.
        if (tenths != 0) QCOMPARE(qRound(*c.ChosenSize() * 10), tenths);
    }

    void anEmptyFaceCannotBeConfirmed() {
        FontChooser c(Request(QStringLiteral("Sans"), 100, 0));
        // A face made only of whitespace counts as empty.
        c.Face->setCurrentText(QStringLiteral("   "));
        QVERIFY(!Ok(c)->isEnabled());
    }

    void withoutEffectsTheirControlsAreHidden() {
        FontRequest r = Request(QStringLiteral("Sans"), 100, 0);
        r.Flags = kScreenFonts;
        FontChooser c(r);
        QVERIFY(c.Effects->isHidden());
    }

    void theRealWaitEndsWithTheUsersButton_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void theRealWaitEndsWithTheUsersButton() {
        QFETCH(bool, confirm);
        FontRequest r = Request(QStringLiteral("Sans"), 100, 0);
        bool wasModal = true;
        // The user, a moment after the chooser appears: picks 20 points and presses a button.
        QTimer user;
        user.setInterval(10);
        QObject::connect(&user, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* c = qobject_cast<FontChooser*>(w);
                if (!c || !c->isVisible()) continue;
                // The timer is stopped first so that a later tick cannot press a button a second
                // time.
                user.stop();
                // Either a modal chooser or any other active modal widget would count as blocking
                // the other windows.
                wasModal = c->isModal() || QApplication::activeModalWidget() != nullptr;
                c->Size->setCurrentText(QStringLiteral("20"));
                QTest::mouseClick(
                    c->Buttons->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                    Qt::LeftButton);
            }
        });
        user.start();
        QCOMPARE(ChooseFontInDialog(r), confirm);
        QVERIFY(!wasModal);  // the other windows stay usable meanwhile
        // OK writes the 20 points back as 200 tenths; Cancel leaves the request at its original
        // 100.
        QCOMPARE(r.PointSize, confirm ? 200 : 100);
    }
};

PIGMIK_WIDGET_TEST_MAIN(FontChooserTest)
#include "test_font_chooser.moc"

// Typed decimal and hexadecimal values, and the copy on double click with its "Ok" flash, driven
// through the real fields with a stand-in for the clipboard.
#include <QSignalSpy>
#include <QTimer>

#include "ColorForms.h"
#include "StandIns.h"
#include "ValueFields.h"
#include "WidgetTest.h"

namespace {

// Coral, the colour each Shown window starts on; the rows below pair it with the decimal text
// 5275647 and the hexadecimal text FF7F50.
constexpr ColorValue kCoral = 5275647;
const QColor kWhite(0xFF, 0xFF, 0xFF);
// The field ground at rest is white, and it turns pale yellow while the field shows "Ok" after a
// copy.
const QColor kPaleYellow(0xFF, 0xFF, 0xC0);

// The tests read a field's ground from the Base role of its palette.
QColor Back(const TextField* field) {
    return field->palette().color(QPalette::Base);
}

}  // namespace

class ValueFieldsTest : public QObject {
    Q_OBJECT

    // A shown main window on coral whose copies go to a stand-in clipboard.
    struct Shown {
        Form1 f;
        FakeClipboard clipboard;
        // The clipboard is set before the form is shown, so every double click in a test lands in
        // clipboard.texts in order.
        Shown() {
            f.Values().SetClipboard(clipboard);
            f.show();
        }
        ValueFields& v() { return f.Values(); }
    };

  private slots:
    // Each row holds the field index (0 decimal, 1 hexadecimal), the typed text, the colour that
    // Enter must apply, and the decimal and hexadecimal texts shown afterwards. The hexadecimal
    // text puts the low byte first: 5275647 is 0x507FFF and shows as FF7F50.
    void typedValues_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<ColorValue>("color");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("hex");
        QTest::newRow("hex lower") << 1 << "ff7f50" << kCoral << "5275647"
                                   << "FF7F50";
        QTest::newRow("hex upper") << 1 << "FF7F50" << kCoral << "5275647"
                                   << "FF7F50";
        QTest::newRow("lime") << 1 << "00FF00" << 65280 << "65280"
                              << "00FF00";
        QTest::newRow("yellow") << 1 << "FFFF00" << 65535 << "65535"
                                << "FFFF00";
        QTest::newRow("white") << 1 << "FFFFFF" << 16777215 << "16777215"
                               << "FFFFFF";
        // A short entry is padded on the left, so "FF" becomes "0000FF". The last pair is the high
        // byte, which gives 0xFF0000 = 16711680.
        QTest::newRow("two digits") << 1 << "FF" << 16711680 << "16711680"
                                    << "0000FF";
        // "ABC" pads to "000ABC", with pairs 00, 0A and BC from low byte to high, so the colour is
        // 0xBC0A00.
        QTest::newRow("three digits") << 1 << "ABC" << 0xBC0A00 << "12323328"
                                      << "000ABC";
        QTest::newRow("hex empty") << 1 << "" << 0 << "0"
                                   << "000000";
        QTest::newRow("12345Z") << 1 << "12345Z" << 5 << "5"
                                << "050000";
        QTest::newRow("hex &HFF") << 1 << "&HFF" << 255 << "255"
                                  << "FF0000";
        QTest::newRow("hex blanks") << 1 << "  FF" << 65280 << "65280"
                                    << "00FF00";
        // Only the first six digits count: 12, 34 and 56 become the low, middle and high bytes,
        // 0x563412 = 5649426.
        QTest::newRow("hex too long") << 1 << "1234567" << 0x563412 << "5649426"
                                      << "123456";
        QTest::newRow("decimal") << 0 << "5275647" << kCoral << "5275647"
                                 << "FF7F50";
        // A decimal entry above 16777215 is clamped to it, but a ninth digit is dropped before
        // clamping, so 123456789 gives 12345678.
        QTest::newRow("eight digits") << 0 << "99999999" << 16777215 << "16777215"
                                      << "FFFFFF";
        QTest::newRow("nine digits") << 0 << "123456789" << 12345678 << "12345678"
                                     << "4E61BC";
        // A negative entry gives 0. Fractions round to the nearest whole number with halves going
        // to the even one, so 1.5 and 2.5 both give 2.
        QTest::newRow("-1") << 0 << "-1" << 0 << "0"
                            << "000000";
        QTest::newRow("1.5") << 0 << "1.5" << 2 << "2"
                             << "020000";
        QTest::newRow("2.5") << 0 << "2.5" << 2 << "2"
                             << "020000";
        QTest::newRow("no digits") << 0 << "red" << 0 << "0"
                                   << "000000";
        QTest::newRow("decimal &HFF") << 0 << "&HFF" << 255 << "255"
                                      << "FF0000";
        // An exponent form also clamps to the top. Blanks anywhere in the text are skipped, so " 1
        // 000 " reads as 1000.
        QTest::newRow("9E99") << 0 << "9E99" << 16777215 << "16777215"
                              << "FFFFFF";
        QTest::newRow("decimal blanks") << 0 << " 1 000 " << 1000 << "1000"
                                        << "E80300";
    }

    // The test types into one field, presses Enter, and checks the entered colour against every
    // view of it: the shown and picked colours, the sliders, the level labels and both value
    // texts.
    void typedValues() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(ColorValue, color);
        QFETCH(QString, decimal);
        QFETCH(QString, hex);
        Shown w;
        QList<QSignalSpy*> spies;
        for (Slider* s : w.f.Slider1) spies << new QSignalSpy(s, &Slider::Scroll);
        TypeInto(w.f.Text2[field], typed);
        // Typing alone applies nothing; only Enter reads the field.
        QCOMPARE(w.f.ShownColor, kCoral);  // nothing until Enter
        QTest::keyClick(w.f.Text2[field], Qt::Key_Return);
        QCOMPARE(w.v().EnteredColor, color);
        QCOMPARE(w.f.ShownColor, color);
        QCOMPARE(w.f.PickedColor, color);
        // The three sliders hold the negated red, green and blue levels, and the fourth stays at
        // 0. The labels show the same levels as positive numbers.
        QCOMPARE(SliderValues(w.f),
                 (QList<int>{-GetRed(color), -GetGreen(color), -GetBlue(color), 0}));
        QCOMPARE(LevelTexts(w.f),
                 (QStringList{QString::number(GetRed(color)), QString::number(GetGreen(color)),
                              QString::number(GetBlue(color)), "0"}));
        QCOMPARE(w.f.Text2[0]->text(), decimal);
        QCOMPARE(w.f.Text2[1]->text(), hex);
        for (QSignalSpy* spy : spies) QCOMPARE(spy->count(), 0);
        qDeleteAll(spies);
    }

    void hexEntryKeepsThePaddedText() {
        Shown w;
        TypeInto(w.f.Text2[1], "ABC");
        QTest::keyClick(w.f.Text2[1], Qt::Key_Enter);
        // PaddedHex keeps the six-digit form of the hexadecimal entry, not the typed "ABC".
        QCOMPARE(w.v().PaddedHex, QStringLiteral("000ABC"));
        // Lower case shows the entry in lower case.
        QTest::mouseClick(w.f.Check2, Qt::LeftButton);
        TypeInto(w.f.Text2[1], "FF7F50");
        QTest::keyClick(w.f.Text2[1], Qt::Key_Return);
        // With lower case switched on, the hexadecimal field is rewritten in lower case even
        // though upper case was typed. The web name field follows the new colour.
        QCOMPARE(w.f.Text2[1]->text(), QStringLiteral("ff7f50"));
        QCOMPARE(w.f.Text2[2]->text(), QStringLiteral("coral"));
    }

    // None of these keys is an Enter, so the colour stays coral and EnteredColor keeps its
    // starting 0.
    void otherKeysDoNothing() {
        Shown w;
        TypeInto(w.f.Text2[0], "0");
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Right, Qt::Key_Space}) {
            QTest::keyClick(w.f.Text2[0], key);
        }
        QCOMPARE(w.f.ShownColor, kCoral);
        QCOMPARE(w.v().EnteredColor, 0);
    }

    // Enter in either name field applies EnteredColor, the value of the last entry, not the name
    // field's own text or the colour shown.
    void enterInANameFieldAppliesTheLastEntry() {
        Shown w;
        // Before any entry the last entry is 0: black.
        QTest::mouseClick(w.f.Text2[2], Qt::LeftButton);
        QTest::keyClick(w.f.Text2[2], Qt::Key_Return);
        QCOMPARE(w.f.ShownColor, 0);
        // Black's four texts are decimal 0, hexadecimal 000000, the web name and the Russian name.
        QCOMPARE(ValueTexts(w.f), (QStringList{"0", "000000", "black", "чёрный"}));
        // After an entry, whatever the colour has become since.
        TypeInto(w.f.Text2[0], "99999999");
        QTest::keyClick(w.f.Text2[0], Qt::Key_Return);
        // Coral is shown again by value, yet Enter in a name field still brings back the clamped
        // entry.
        ShowThroughValue(w.f, kCoral);
        QTest::mouseClick(w.f.Text2[3], Qt::LeftButton);
        QTest::keyClick(w.f.Text2[3], Qt::Key_Return);
        QCOMPARE(w.f.ShownColor, 16777215);  // the clamped value
        // Colour changes made with the sliders do not touch EnteredColor either.
        ShowThroughSliders(w.f, 65280);
        QTest::keyClick(w.f.Text2[2], Qt::Key_Return);
        QCOMPARE(w.f.ShownColor, 16777215);
        QCOMPARE(w.f.Text2[2]->text(), QStringLiteral("white"));
    }

    void doubleClickCopiesAndFlashes_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("decimal") << 0 << "5275647";
        QTest::newRow("hex") << 1 << "FF7F50";
        QTest::newRow("web name") << 2 << "coral";
        QTest::newRow("russian name") << 3 << "коралл";
    }

    // A double click copies the field's current text, replaces it with "Ok" on pale yellow and
    // starts Timer2. It also stores the field index in FlashIndex and the text in SavedText, which
    // the end of the flash restores.
    void doubleClickCopiesAndFlashes() {
        QFETCH(int, field);
        QFETCH(QString, text);
        Shown w;
        TextField* t = w.f.Text2[field];
        QTest::mouseDClick(t, Qt::LeftButton);
        QCOMPARE(w.clipboard.texts, QStringList{text});
        QCOMPARE(t->text(), QStringLiteral("Ok"));
        QCOMPARE(Back(t), kPaleYellow);
        QVERIFY(w.f.Timer2->isActive());
        QCOMPARE(w.v().FlashIndex, field);
        QCOMPARE(w.v().SavedText, text);
        // The timer itself ends the flash.
        QTRY_VERIFY_WITH_TIMEOUT(!w.f.Timer2->isActive(), 3000);
        QCOMPARE(t->text(), text);
        QCOMPARE(Back(t), kWhite);
        QCOMPARE(ValueTexts(w.f), (QStringList{"5275647", "FF7F50", "coral", "коралл"}));
        QCOMPARE(w.f.ShownColor, kCoral);
    }

    // For 5275646 the Russian name is empty, and the empty text is copied and restored as it is.
    // Calling Timer2_Timer directly ends the flash without waiting.
    void anEmptyNameIsCopiedAsItIs() {
        Shown w;
        ShowThroughValue(w.f, 5275646);
        QTest::mouseDClick(w.f.Text2[3], Qt::LeftButton);
        QCOMPARE(w.clipboard.texts, QStringList{QString()});
        w.v().Timer2_Timer();
        QCOMPARE(w.f.Text2[3]->text(), QString());
    }

    // "pigmik --pick" prints a colour as these fields show it, whichever way it came.
    void theCommandLineFormsAreTheFieldTexts() {
        Shown w;
        const ColorForm forms[4] = {ColorForm::Decimal, ColorForm::Hex, ColorForm::Web,
                                    ColorForm::Russian};
        for (ColorValue color : {kCoral, 0, 16777215, 0x0A0B0C, 14392, 11394815, 5275646}) {
            for (bool bySliders : {true, false}) {
                if (bySliders) {
                    ShowThroughSliders(w.f, color);
                } else {
                    ShowThroughValue(w.f, color);
                }
                for (int k = 0; k < 4; ++k) {
                    QCOMPARE(w.f.Text2[k]->text(),
                             QString::fromStdString(ColorText(color, forms[k])));
                }
            }
        }
    }

    // The copy takes the field's text as it stands, even unentered. The end of the flash brings
    // back that text, not a refreshed value, and the colour stays coral.
    void typedButNotEnteredTextIsCopiedAndComesBack() {
        Shown w;
        TypeInto(w.f.Text2[0], "123");
        QTest::mouseDClick(w.f.Text2[0], Qt::LeftButton);
        QCOMPARE(w.clipboard.texts, QStringList{"123"});
        w.v().Timer2_Timer();
        QCOMPARE(w.f.Text2[0]->text(), QStringLiteral("123"));
        QCOMPARE(w.f.ShownColor, kCoral);
    }

    // A second double click on a flashing field copies its value, never "Ok".
    void doubleClickOnTheFlashingFieldCopiesItsValue() {
        Shown w;
        TextField* t = w.f.Text2[1];
        QTest::mouseDClick(t, Qt::LeftButton);
        QTest::mouseDClick(t, Qt::LeftButton);
        // The second copy uses SavedText, so the clipboard never receives "Ok".
        QCOMPARE(w.clipboard.texts, (QStringList{"FF7F50", "FF7F50"}));
        QCOMPARE(t->text(), QStringLiteral("Ok"));
        QVERIFY(w.f.Timer2->isActive());
        // One call to Timer2_Timer ends the flash and stops the timer.
        w.v().Timer2_Timer();
        QCOMPARE(t->text(), QStringLiteral("FF7F50"));
        QCOMPARE(Back(t), kWhite);
        QVERIFY(!w.f.Timer2->isActive());
    }

    // A refresh during the flash writes the new texts; the end of the flash keeps them.
    void theFlashEndsOnTheCurrentValue() {
        Shown w;
        TextField* t = w.f.Text2[0];
        QTest::mouseDClick(t, Qt::LeftButton);
        ShowThroughSliders(w.f, 65280);
        // A refresh during the flash writes the new value over "Ok", but the yellow ground stays
        // until the flash ends.
        QCOMPARE(t->text(), QStringLiteral("65280"));
        QCOMPARE(Back(t), kPaleYellow);
        // Copying again now copies the new value.
        QTest::mouseDClick(t, Qt::LeftButton);
        QCOMPARE(w.clipboard.texts, (QStringList{"5275647", "65280"}));
        ShowThroughValue(w.f, 255);
        w.v().Timer2_Timer();
        // The end of the flash keeps the text refreshed to 255 instead of restoring the copied
        // 5275647 or 65280.
        QCOMPARE(t->text(), QStringLiteral("255"));
        QCOMPARE(Back(t), kWhite);
        QCOMPARE(ValueTexts(w.f), (QStringList{"255", "FF0000", "red", "красный"}));
    }

    void theLetterCaseSwitchDuringAFlashIsKept() {
        Shown w;
        QTest::mouseDClick(w.f.Text2[1], Qt::LeftButton);
        QTest::mouseClick(w.f.Check2, Qt::LeftButton);
        w.v().Timer2_Timer();
        // Switching to lower case during a hexadecimal flash means the flash ends on the
        // lower-case text.
        QCOMPARE(w.f.Text2[1]->text(), QStringLiteral("ff7f50"));
        // The switch rewrites only the hexadecimal field: a flashing decimal field keeps its
        // own text to come back to.
        QTest::mouseDClick(w.f.Text2[0], Qt::LeftButton);
        QTest::mouseClick(w.f.Check2, Qt::LeftButton);
        QCOMPARE(w.f.Text2[0]->text(), QStringLiteral("Ok"));
        w.v().Timer2_Timer();
        QCOMPARE(w.f.Text2[0]->text(), QStringLiteral("5275647"));
    }

    // A double click on a second field first gives the first one its text and white ground back.
    void aSecondFieldEndsTheFirstFlash() {
        Shown w;
        QTest::mouseDClick(w.f.Text2[0], Qt::LeftButton);
        // The first field's text and ground are restored before the second field starts to flash,
        // so only one flash is ever pending on Timer2.
        QTest::mouseDClick(w.f.Text2[2], Qt::LeftButton);
        QCOMPARE(w.clipboard.texts, (QStringList{"5275647", "coral"}));
        QCOMPARE(w.f.Text2[0]->text(), QStringLiteral("5275647"));
        QCOMPARE(Back(w.f.Text2[0]), kWhite);
        QCOMPARE(w.f.Text2[2]->text(), QStringLiteral("Ok"));
        QCOMPARE(Back(w.f.Text2[2]), kPaleYellow);
        QVERIFY(w.f.Timer2->isActive());
        w.v().Timer2_Timer();
        QCOMPARE(ValueTexts(w.f), (QStringList{"5275647", "FF7F50", "coral", "коралл"}));
        for (const TextField* t : w.f.Text2) QCOMPARE(Back(t), kWhite);
    }

    // "Ok" is not a value: Enter while the field still shows it applies the field's real text.
    void enterOnTheFlashReadsTheRealText() {
        Shown w;
        // 0x204080 shows as decimal 2113664 and, low byte first, as hexadecimal 804020.
        ShowThroughValue(w.f, 0x204080);
        for (int k : {0, 1}) {
            QTest::mouseDClick(w.f.Text2[k], Qt::LeftButton);
            QCOMPARE(w.f.Text2[k]->text(), QStringLiteral("Ok"));
            // Enter during a flash reads the saved value rather than "Ok". It enters the same
            // colour and writes the real text back, while the flash is left to Timer2_Timer.
            QTest::keyClick(w.f.Text2[k], Qt::Key_Return);
            QCOMPARE(w.f.ShownColor, 0x204080);
            QCOMPARE(w.v().EnteredColor, 0x204080);
            QCOMPARE(w.f.Text2[k]->text(), k == 0 ? QStringLiteral("2113664") : "804020");
            w.v().Timer2_Timer();
        }
        // Typing over the flash is read as typed.
        QTest::mouseDClick(w.f.Text2[1], Qt::LeftButton);
        // Text typed over the flash replaces "Ok" and is what Enter applies.
        TypeInto(w.f.Text2[1], "00FF00");
        QTest::keyClick(w.f.Text2[1], Qt::Key_Return);
        QCOMPARE(w.f.ShownColor, 65280);
    }
};

PIGMIK_WIDGET_TEST_MAIN(ValueFieldsTest)
#include "test_value_fields.moc"

// "Шрифт": the request the chooser is given, the answer applied to the sample, the cancel and the
// steps that go on past a failure. The chooser is scripted; no dialog is opened.
#include <QFontDatabase>
#include <stdexcept>

#include "PreviewButtons.h"
#include "WidgetTest.h"

namespace {

// A main window whose font chooser answers as the test says, recording every request.
struct Fixture {
    // The main window under test; sample and module are references into it, so they are valid only
    // as long as it is.
    Form1 f;
    Form3& sample = f.Preview();
    Module1& module = f.PreviewHandlers().Module1;
    // One copy per chooser call, taken before the scripted user edits the request, so each entry
    // shows what the chooser was opened with, not the answer.
    QList<FontRequest> requests;
    // Returning false plays the user pressing Cancel; every test starts from this unless it calls
    // Confirm or assigns user.
    std::function<bool(FontRequest&)> user = [](FontRequest&) { return false; };  // cancels
    // Read at each call, not at construction, so a test may change it after the fixture is built
    // and before clicking.
    double dotsPerInch = 96;

    Fixture() {
        module.Platform.ScreenDotsPerInchY = [this] { return dotsPerInch; };
        // Records first, then answers, so a user function that throws still leaves its request in
        // the list.
        module.Platform.ChooseFont = [this](FontRequest& request) {
            requests << request;
            return user(request);
        };
    }

    // The user changes what `change` says and presses OK.
    void Confirm(std::function<void(FontRequest&)> change) {
        // change is captured by value so the lambda stays valid after Confirm returns; true means
        // OK, and the edited request is the answer.
        user = [change](FontRequest& answer) {
            change(answer);
            return true;
        };
    }

    // Command1 is the button these tests use to run the font command.
    void ClickFont() { QTest::mouseClick(f.Command1, Qt::LeftButton); }
};

}  // namespace

// Each slot builds its own Fixture, so nothing carries over between tests; a slot ending in _data
// supplies the rows for the slot of the same name.
class FontSelectionTest : public QObject {
    Q_OBJECT

  private slots:
    // The heights here equal 10 points times dpi over 72, rounded: 120 dpi gives 16.67, so 17; 96
    // dpi gives 13.33, so 13.
    void firstUseAsksForTheSampleFont_data() {
        QTest::addColumn<double>("dotsPerInch");
        QTest::addColumn<int>("height");
        QTest::newRow("96 dpi") << 96.0 << 13;
        QTest::newRow("120 dpi") << 120.0 << 17;
        QTest::newRow("144 dpi") << 144.0 << 20;
        QTest::newRow("72 dpi") << 72.0 << 10;
    }

    void firstUseAsksForTheSampleFont() {
        QFETCH(double, dotsPerInch);
        QFETCH(int, height);
        Fixture t;
        t.dotsPerInch = dotsPerInch;
        t.ClickFont();
        QCOMPARE(t.requests.size(), 1);
        const FontRequest& r = t.requests[0];
        QCOMPARE(r.Font.FaceName, QStringLiteral("MS Sans Serif"));
        // PointSize is in tenths: 9.75 rounds to 10 points, sent as 100.
        QCOMPARE(r.PointSize, 100);  // 9.75 points to the nearest whole point
        QCOMPARE(r.Font.Height, height);
        QCOMPARE(r.Font.Weight, 0);
        QCOMPARE(r.Font.Italic, 0);
        QCOMPARE(r.Font.Underline, 0);
        QCOMPARE(r.Font.StrikeOut, 0);
        QCOMPARE(r.Font.Width, 0);
        QCOMPARE(r.Font.CharSet, 0);
        QCOMPARE(r.Color, 0);  // the sample's black text
        QCOMPARE(r.Flags, 0x141u);
        QCOMPARE(r.FontType, std::uint16_t{0x2000});
    }

    void faceSizeAndColourAreReloadedFromTheSampleAtEveryClick() {
        Fixture t;
        // The confirmed 24 points become the sample's size, so the second request's 240 tenths is
        // read back from the sample, together with the colour and face set directly on it
        // afterwards.
        t.Confirm([](FontRequest& a) { a.PointSize = 240; });
        t.ClickFont();
        t.sample.SetText1ForeColor(0x336699);
        t.sample.SetText1FontName(QStringLiteral("Liberation Serif"));
        // Back to cancelling, so the second click only records what the chooser opens with.
        t.user = [](FontRequest&) { return false; };
        t.ClickFont();
        QCOMPARE(t.requests[1].PointSize, 240);
        QCOMPARE(t.requests[1].Color, 0x336699);
        QCOMPARE(t.requests[1].Font.FaceName, QStringLiteral("Liberation Serif"));
    }

    void chosenSizeInWholePoints_data() {
        QTest::addColumn<int>("tenths");
        QTest::addColumn<int>("dialogSize");
        QTest::addColumn<double>("sampleSize");
        // Tenths are cut, not rounded: 105 gives 10 and 119 gives 11.
        QTest::newRow("10.5 drops the half") << 105 << 10 << 10.0;
        QTest::newRow("11.9 drops the fraction") << 119 << 11 << 11.0;
        QTest::newRow("whole") << 360 << 36 << 36.0;
        // 9 tenths cut to 0 and 16390 to 1639, both sizes SetText1FontSize refuses, so the sample
        // keeps 9.75 while DialogFontSize still holds the cut value.
        QTest::newRow("below one point: refused") << 9 << 0 << 9.75;
        QTest::newRow("too large: refused") << 16390 << 1639 << 9.75;
    }

    void chosenSizeInWholePoints() {
        QFETCH(int, tenths);
        QFETCH(int, dialogSize);
        QFETCH(double, sampleSize);
        Fixture t;
        t.Confirm([tenths](FontRequest& a) {
            a.PointSize = tenths;
            a.Font.Italic = 1;
        });
        t.ClickFont();
        QCOMPARE(t.module.DialogFontSize, dialogSize);
        QCOMPARE(t.sample.Text1FontSize(), sampleSize);
        QVERIFY(t.sample.Text1FontItalic());  // a refused size does not stop the later steps
    }

    void boldItalicAndUnderlineAreApplied() {
        Fixture t;
        t.Confirm([](FontRequest& a) {
            a.Font.Weight = 700;
            // Weight 700 alone does not make bold; the bold bit in FontType does.
            a.FontType = kScreenFontType | kBoldFontType | kItalicFontType;
            a.Font.Italic = 1;
            a.Font.Underline = 1;
        });
        t.ClickFont();
        QVERIFY(t.sample.Text1FontBold());
        QVERIFY(t.sample.Text1FontItalic());
        QVERIFY(t.sample.Text1FontUnderline());
        // A set style is kept as -1 in the module's fields.
        QCOMPARE(t.module.DialogBold(), std::int16_t{-1});
        QCOMPARE(t.module.DialogItalic(), std::int16_t{-1});
        QCOMPARE(t.module.DialogUnderline(), std::int16_t{-1});
        // The next chooser opens on them; a cancel keeps them on the sample.
        t.user = [](FontRequest&) { return false; };
        t.ClickFont();
        const FontRequest& next = t.requests[1];
        QCOMPARE(next.Font.Weight, 700);
        QCOMPARE(next.Font.Italic, 1);
        QCOMPARE(next.Font.Underline, 1);
        QVERIFY(t.sample.Text1FontBold() && t.sample.Text1FontItalic());
        QVERIFY(t.sample.Text1FontUnderline());
        // And a confirmed choice without them takes them off again.
        t.Confirm([](FontRequest& a) {
            a.Font.Italic = 0;
            a.Font.Underline = 0;
            a.FontType = kScreenFontType | kRegularFontType;
        });
        t.ClickFont();
        QVERIFY(!t.sample.Text1FontBold() && !t.sample.Text1FontItalic());
        QVERIFY(!t.sample.Text1FontUnderline());
        // The third request was recorded before this answer, so it still opened on weight 700.
        QCOMPARE(t.requests[2].Font.Weight, 700);
    }

    void boldComesFromTheFontTypeBit_data() {
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("boldBit");
        QTest::newRow("weight without the bit") << 700 << false;
        QTest::newRow("the bit without the weight") << 400 << true;
    }

    void boldComesFromTheFontTypeBit() {
        QFETCH(int, weight);
        QFETCH(bool, boldBit);
        Fixture t;
        t.Confirm([=](FontRequest& a) {
            a.Font.Weight = weight;
            // kScreenFontType is set in both rows so only the bold bit differs between them.
            a.FontType = kScreenFontType | (boldBit ? kBoldFontType : 0);
        });
        t.ClickFont();
        // The sample follows the bit alone: 700 without it is not bold, 400 with it is bold.
        QCOMPARE(t.sample.Text1FontBold(), boldBit);
    }

    void strikeoutIsOfferedAgainButNeverApplied() {
        Fixture t;
        // The confirmed strikeout is stored as -1 and offered in the next request, but the
        // sample's font is never struck out.
        t.Confirm([](FontRequest& a) { a.Font.StrikeOut = 1; });
        t.ClickFont();
        QCOMPARE(t.module.DialogStrikeout(), std::int16_t{-1});
        QVERIFY(!t.sample.Text1->font().strikeOut());
        // The user function still confirms, so this click answers again with strikeout set.
        t.ClickFont();
        QCOMPARE(t.requests[1].Font.StrikeOut, 1);
        QVERIFY(!t.sample.Text1->font().strikeOut());
    }

    void cancelOnlyRoundsTheSize_data() {
        QTest::addColumn<bool>("textTarget");
        QTest::newRow("background target") << false;
        QTest::newRow("text target") << true;
    }

    void cancelOnlyRoundsTheSize() {
        QFETCH(bool, textTarget);
        Fixture t;
        // Option1 selects the text target; without the click the background target stays selected.
        if (textTarget) QTest::mouseClick(t.f.Option1, Qt::LeftButton);
        t.sample.SetText1ForeColor(0x0000FF);  // red text the main window does not show yet
        // Kept to show that a cancel touches neither field's background.
        const ColorValue back = t.sample.Text1BackColor();
        t.ClickFont();
        QCOMPARE(t.requests.size(), 1);
        // The one change a cancel makes to the sample: 9.75 points become 10.
        QCOMPARE(t.sample.Text1FontSize(), 10.0);
        QCOMPARE(t.sample.Text1FontName(), QStringLiteral("MS Sans Serif"));
        QVERIFY(!t.sample.Text1FontBold() && !t.sample.Text1FontItalic());
        QVERIFY(!t.sample.Text1FontUnderline());
        QCOMPARE(t.sample.Text1ForeColor(), 0x0000FF);
        QCOMPARE(t.sample.Text1BackColor(), back);
        QCOMPARE(t.sample.Text2BackColor(), back);
        // With the text target the main window is refreshed with the sample's text colour.
        QCOMPARE(t.f.ShownColor, textTarget ? 0x0000FF : 5275647);
        // The value 0x0000FF is written as FF0000 because the field lists the low byte first; with
        // the background target the field keeps FF7F50.
        QCOMPARE(t.f.Text2[1]->text(),
                 textTarget ? QStringLiteral("FF0000") : QStringLiteral("FF7F50"));
    }

    void chosenColour_data() {
        QTest::addColumn<bool>("textTarget");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<ColorValue>("shown");
        QTest::addColumn<ColorValue>("background");
        // ComposeColor puts its first argument in the low byte: (0, 128, 128) is 0x808000, which
        // is 8421376 and is written as 008080.
        const ColorValue teal = ComposeColor(0, 128, 128);
        QTest::newRow("Фон: the text colour only") << false << false << 5275647 << 5275647;
        QTest::newRow("Текст: the main window too") << true << false << teal << 5275647;
        QTest::newRow("Текст and +: the background too") << true << true << teal << teal;
    }

    void chosenColour() {
        QFETCH(bool, textTarget);
        QFETCH(bool, plus);
        QFETCH(ColorValue, shown);
        QFETCH(ColorValue, background);
        Fixture t;
        if (textTarget) QTest::mouseClick(t.f.Option1, Qt::LeftButton);
        // Check1 is the + box; with the text target it carries the chosen colour to both
        // backgrounds as well.
        if (plus) QTest::mouseClick(t.f.Check1, Qt::LeftButton);
        t.Confirm([](FontRequest& a) { a.Color = ComposeColor(0, 128, 128); });
        t.ClickFont();
        QCOMPARE(t.sample.Text1ForeColor(), ComposeColor(0, 128, 128));
        QCOMPARE(t.sample.Text1BackColor(), background);
        QCOMPARE(t.sample.Text2BackColor(), background);
        // With the background target ShownColor and PickedColor stay at 5275647; with the text
        // target both take the chosen colour.
        QCOMPARE(t.f.ShownColor, shown);
        QCOMPARE(t.f.PickedColor, shown);
        if (textTarget) {
            QCOMPARE(LevelTexts(t.f).mid(0, 3), (QStringList{"0", "128", "128"}));
            // The sliders hold the levels negated, so 128 appears as -128.
            QCOMPARE(SliderValues(t.f).mid(0, 3), (QList<int>{0, -128, -128}));
            QCOMPARE(ValueTexts(t.f), (QStringList{"8421376", "008080", "teal", "чирок"}));
        } else {
            QCOMPARE(ValueTexts(t.f), (QStringList{"5275647", "FF7F50", "coral", "коралл"}));
        }
    }

    void theTopByteOfAColourAnswerIsDropped() {
        Fixture t;
        QTest::mouseClick(t.f.Option1, Qt::LeftButton);
        // Only the low 24 bits are kept: 0x01123456 becomes 0x123456 in the module, the sample and
        // the main window.
        t.Confirm([](FontRequest& a) { a.Color = 0x01123456; });
        t.ClickFont();
        QCOMPARE(t.module.DialogColor, 0x123456);
        QCOMPARE(t.sample.Text1ForeColor(), 0x123456);
        QCOMPARE(t.f.ShownColor, 0x123456);
    }

    void theFaceReadBackIsTheOneRealised() {
        Fixture t;
        // A face no installed font has, so the name the sample reports must be the family of the
        // font actually made.
        const QString asked = QStringLiteral("No Such Face In Пигмик");
        t.Confirm([&](FontRequest& a) { a.Font.FaceName = asked; });
        t.ClickFont();
        QVERIFY(t.sample.Text1FontName() != asked);
        QVERIFY2(QFontDatabase::families().contains(t.sample.Text1FontName()),
                 qPrintable(t.sample.Text1FontName()));
    }

    void aFontThatCannotBeMadeKeepsTheSampleFace() {
        Fixture t;
        // An empty optional plays a font that cannot be made; the face then stays as it was while
        // the size of 14 and the underline still apply.
        t.module.Platform.RealisedFace = [](const LogicalFont&) {
            return std::optional<QString>();
        };
        t.Confirm([](FontRequest& a) {
            a.Font.FaceName = QStringLiteral("Liberation Serif");
            a.PointSize = 140;
            a.Font.Underline = 1;
        });
        t.ClickFont();
        QCOMPARE(t.sample.Text1FontName(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(t.sample.Text1FontSize(), 14.0);
        QVERIFY(t.sample.Text1FontUnderline());
    }

    void longFaceNamesGoToTheChooserWhole() {
        Fixture t;
        const QString longName = QStringLiteral("Noto Sans Canadian Aboriginal Condensed Bold");
        // Checked first so that the name really is longer than 31 bytes in UTF-8.
        QVERIFY(longName.toUtf8().size() > 31);
        // Set directly on the sample and accepted, so the request must carry the same name uncut.
        QVERIFY(t.sample.SetText1FontName(longName));
        t.ClickFont();
        QCOMPARE(t.requests[0].Font.FaceName, longName);
    }

    void aFailingStepIsSkippedAndTheRestRun_data() {
        QTest::addColumn<bool>("inChooser");
        QTest::newRow("the chooser fails") << true;
        QTest::newRow("the screen cannot be asked") << false;
    }

    void aFailingStepIsSkippedAndTheRestRun() {
        QFETCH(bool, inChooser);
        Fixture t;
        // Text target, so each click ends by refreshing the main window with the sample's colour.
        QTest::mouseClick(t.f.Option1, Qt::LeftButton);
        // Set before the click so the refresh can be seen: 0x00FF00 is written as 00FF00.
        t.sample.SetText1ForeColor(0x00FF00);
        if (inChooser) {
            // Throws inside the chooser, after the fixture has recorded the request.
            t.user = [](FontRequest&) -> bool { throw std::runtime_error("no chooser"); };
        } else {
            // Throws before the chooser is reached, so no request is recorded at all.
            t.module.Platform.ScreenDotsPerInchY = []() -> double {
                throw std::runtime_error("no screen");
            };
        }
        t.ClickFont();
        // In both cases the click still rounds the size to 10 and refreshes the main window with
        // the sample's colour.
        QCOMPARE(t.requests.size(), inChooser ? 1 : 0);
        QCOMPARE(t.sample.Text1FontSize(), 10.0);
        QCOMPARE(t.f.ShownColor, 0x00FF00);
        QCOMPARE(t.f.Text2[1]->text(), QStringLiteral("00FF00"));
    }
};

PIGMIK_WIDGET_TEST_MAIN(FontSelectionTest)
#include "test_font_selection.moc"

// "Текст", "Фон" and "+" on the main window: which of the sample's colours follows the colour.
#include "PreviewButtons.h"
#include "WidgetTest.h"

class PreviewTargetsTest : public QObject {
    Q_OBJECT

  private slots:
    void textLoadsTheSampleTextColour() {
        Form1 f;
        Form3& p = f.Preview();
        QTest::mouseClick(f.Option1, Qt::LeftButton);
        QVERIFY(f.Option1->isChecked());
        QVERIFY(!f.Option2->isChecked());
        QCOMPARE(LevelTexts(f), (QStringList{"0", "0", "0", "0"}));
        QCOMPARE(ValueTexts(f), (QStringList{"0", "000000", "black", "чёрный"}));
        QCOMPARE(SliderValues(f), (QList<int>{0, 0, 0, 0}));
        QCOMPARE(f.PickedColor, 0);
        QCOMPARE(f.ShownColor, 0);
        QCOMPARE(f.SkipPreview, std::int16_t{0});
        // The sample keeps black text on its coral background.
        QCOMPARE(p.Text1ForeColor(), 0);
        QCOMPARE(p.Text1BackColor(), 5275647);
        QCOMPARE(p.Text2BackColor(), 5275647);
    }

    void fonLoadsTheBackgroundAndPaintsTheGrip() {
        Form1 f;
        Form3& p = f.Preview();
        QTest::mouseClick(f.Option1, Qt::LeftButton);
        ShowThroughSliders(f, 255);  // tuning now paints the text only
        QCOMPARE(p.Text1ForeColor(), 255);
        QCOMPARE(p.Text1BackColor(), 5275647);
        p.SetText2BackColor(0x123456);  // a grip out of step shows the write-back
        QTest::mouseClick(f.Option2, Qt::LeftButton);
        QCOMPARE(ValueTexts(f), (QStringList{"5275647", "FF7F50", "coral", "коралл"}));
        QCOMPARE(LevelTexts(f).mid(0, 3), (QStringList{"255", "127", "80"}));
        QCOMPARE(p.Text1BackColor(), 5275647);
        QCOMPARE(p.Text2BackColor(), 5275647);
        QCOMPARE(p.Text1ForeColor(), 255);  // the refresh left the text alone
        ShowThroughValue(f, 65280);
        QCOMPARE(p.Text1BackColor(), 65280);
        QCOMPARE(p.Text2BackColor(), 65280);
        QCOMPARE(p.Text1ForeColor(), 255);
    }

    void choosingATargetLeavesTheOtherColour() {
        // While "+" is down every refresh paints all three; choosing a target must not.
        Form1 f;
        Form3& p = f.Preview();
        QTest::mouseClick(f.Check1, Qt::LeftButton);
        p.SetText1ForeColor(0x0000FF);
        QTest::mouseClick(f.Option1, Qt::LeftButton);
        QCOMPARE(f.ShownColor, 0x0000FF);
        QCOMPARE(p.Text1BackColor(), 5275647);
        QCOMPARE(p.Text2BackColor(), 5275647);
    }

    void plusWithFonCopiesTheBackgroundOntoTheText() {
        Form1 f;
        Form3& p = f.Preview();
        QTest::mouseClick(f.Check1, Qt::LeftButton);
        QVERIFY(f.Check1->isChecked());
        QCOMPARE(p.Text1ForeColor(), 5275647);  // the text can no longer be seen
        QCOMPARE(f.ShownColor, 5275647);        // the main window is not touched
        p.SetText1ForeColor(0x00FF00);
        QTest::mouseClick(f.Check1, Qt::LeftButton);  // up again: the same copy, no undo
        QVERIFY(!f.Check1->isChecked());
        QCOMPARE(p.Text1ForeColor(), 5275647);
    }

    void plusWithTextCopiesTheTextOntoBackgroundAndGrip() {
        Form1 f;
        Form3& p = f.Preview();
        QTest::mouseClick(f.Option1, Qt::LeftButton);
        ShowThroughSliders(f, 0x80FF00);
        QTest::mouseClick(f.Check1, Qt::LeftButton);
        QCOMPARE(p.Text1BackColor(), 0x80FF00);
        QCOMPARE(p.Text2BackColor(), 0x80FF00);
        QCOMPARE(p.Text1ForeColor(), 0x80FF00);
        // While it is down, each refresh paints all three.
        ShowThroughValue(f, 0x0000FF);
        QCOMPARE(p.Text1BackColor(), 0x0000FF);
        QCOMPARE(p.Text2BackColor(), 0x0000FF);
        QCOMPARE(p.Text1ForeColor(), 0x0000FF);
    }
};

PIGMIK_WIDGET_TEST_MAIN(PreviewTargetsTest)
#include "test_preview_targets.moc"

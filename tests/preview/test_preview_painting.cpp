// What the preview window shows on the screen: the sample's background and the grip in their
// colours and the text in its colour, whichever way the colours were set.
#include "WidgetTest.h"

namespace {

struct Shown {
    ColorValue back;  // a point of the sample away from the text and the grip
    ColorValue grip;  // the middle of the grip
    int textPixels;   // pixels of the first line in exactly the text colour
};

Shown Look(Form3& f) {
    const QImage shot = f.grab().toImage();
    const QRect sample = f.Text1->geometry().intersected(f.rect());
    const QRect grip = f.Text2->geometry();
    Shown s{FromQColor(shot.pixelColor(sample.left() + 4, sample.bottom() - 2)),
            FromQColor(shot.pixelColor(grip.center())), 0};
    const QColor fore = ToQColor(f.Text1ForeColor());
    for (int y = sample.top(); y < sample.top() + 20; ++y) {
        for (int x = sample.left(); x < grip.left(); ++x)
            s.textPixels += shot.pixelColor(x, y) == fore;
    }
    return s;
}

}  // namespace

class PreviewPaintingTest : public QObject {
    Q_OBJECT

  private slots:
    void showsItsColours_data() {
        QTest::addColumn<ColorValue>("back");
        QTest::addColumn<ColorValue>("fore");
        QTest::addColumn<ColorValue>("grip");
        QTest::newRow("as it opens") << 0xC0FFC0 << 0x000000 << 0xFF0000;
        QTest::newRow("coral on coral grip") << 5275647 << 0x000000 << 5275647;
        QTest::newRow("white on black") << 0x000000 << 0xFFFFFF << 0x000000;
        QTest::newRow("grip apart") << 0x80FF80 << 0x0000FF << 0x123456;
    }

    void showsItsColours() {
        QFETCH(ColorValue, back);
        QFETCH(ColorValue, fore);
        QFETCH(ColorValue, grip);
        Form3 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        Look(f);  // painted once in the colours it opens with
        f.SetText1BackColor(back);
        f.SetText1ForeColor(fore);
        f.SetText2BackColor(grip);
        const Shown shown = Look(f);
        QCOMPARE(shown.back, back);
        QCOMPARE(shown.grip, grip);
        QVERIFY2(shown.textPixels > 10, qPrintable(QString::number(shown.textPixels)));
    }

    // Every refresh of the main window repaints the preview in the new colour, background or
    // text as the target buttons say.
    void followsTheRefreshes() {
        Form1 f;
        Form3& p = f.Preview();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        for (const ColorValue color : {0x00FF00, 0x3366CC, 0x000000}) {
            ShowThroughSliders(f, color);
            const Shown shown = Look(p);
            QCOMPARE(shown.back, color);
            QCOMPARE(shown.grip, color);
        }
        QTest::mouseClick(f.Option1, Qt::LeftButton);
        ShowThroughValue(f, 0xFFFFFF);
        const Shown shown = Look(p);
        QCOMPARE(shown.back, 0x000000);
        QVERIFY(shown.textPixels > 10);
        QCOMPARE(p.Text1ForeColor(), 0xFFFFFF);
    }
};

PIGMIK_WIDGET_TEST_MAIN(PreviewPaintingTest)
#include "test_preview_painting.moc"

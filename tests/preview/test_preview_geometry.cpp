// The twip arithmetic of moving and resizing the preview, called directly.
#include <QtTest>
#include <limits>

#include "PreviewGeometry.h"

class PreviewGeometryTest : public QObject {
    Q_OBJECT

  private slots:
    void pressPositionsRoundHalvesToEven_data() {
        QTest::addColumn<QPointF>("pixels");
        QTest::addColumn<QPoint>("twips");
        QTest::newRow("whole pixels") << QPointF(100, 30) << QPoint(1500, 450);
        QTest::newRow("half twip down to even") << QPointF(0.1, 2.3) << QPoint(2, 34);
        QTest::newRow("half twip up to even") << QPointF(1.7, 0.5) << QPoint(26, 8);
        QTest::newRow("below a half") << QPointF(0.02, 0.03) << QPoint(0, 0);
        QTest::newRow("negative") << QPointF(-0.1, -1) << QPoint(-2, -15);
    }

    void pressPositionsRoundHalvesToEven() {
        QFETCH(QPointF, pixels);
        QFETCH(QPoint, twips);
        QCOMPARE(PressTwips(pixels), twips);
    }

    // MoveTarget scales the cursor's pixels to twips and subtracts the press offset, which is
    // already in twips: 166 × 15 − 1515 = 975 and 97 × 15 − 450 = 1005.
    void moveTarget_data() {
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("target");
        QTest::newRow("ordinary") << QPoint(166, 97) << QPoint(1515, 450) << QPoint(975, 1005);
        QTest::newRow("odd press offset") << QPoint(10, 10) << QPoint(7, 8) << QPoint(143, 142);
        // 2560 × 15 − 15 = 38385, a result past 32767 that must come back whole.
        QTest::newRow("beyond 16 bits")
            << QPoint(2560, 1440) << QPoint(15, 15) << QPoint(38385, 21585);
        QTest::newRow("left of the origin")
            << QPoint(-2500, -10) << QPoint(150, 0) << QPoint(-37650, -150);
        // INT_MAX × 15 would overflow int, so the result must clamp to the int limits rather than
        // wrap round.
        QTest::newRow("saturates, never wraps")
            << QPoint(std::numeric_limits<int>::max(), std::numeric_limits<int>::min())
            << QPoint(0, 0)
            << QPoint(std::numeric_limits<int>::max(), std::numeric_limits<int>::min());
    }

    void moveTarget() {
        QFETCH(QPoint, cursor);
        QFETCH(QPoint, press);
        QFETCH(QPoint, target);
        QCOMPARE(MoveTarget(cursor, press), target);
    }

    // The grip's target is the cursor in twips, less the press offset and the window's position at
    // press, clamped at 0 on each axis separately: 467 × 15 − 45 − 1005 = 5955 and 129 × 15 − 60 −
    // 1005 = 870.
    void resizeTarget_data() {
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("windowAtPress");
        QTest::addColumn<QPoint>("grip");
        // The window at 1005, 1005 twips, the grip pressed 45, 60 twips inside its corner.
        QTest::newRow("where it was")
            << QPoint(467, 129) << QPoint(45, 60) << QPoint(1005, 1005) << QPoint(5955, 870);
        QTest::newRow("larger") << QPoint(600, 200) << QPoint(45, 60) << QPoint(1005, 1005)
                                << QPoint(7950, 1935);
        QTest::newRow("onto the corner")
            << QPoint(70, 71) << QPoint(45, 60) << QPoint(1005, 1005) << QPoint(0, 0);
        // 70 × 15 − 46 − 1005 = −1, so being a single twip past the corner already clamps to 0.
        QTest::newRow("one twip short of it")
            << QPoint(70, 71) << QPoint(46, 61) << QPoint(1005, 1005) << QPoint(0, 0);
        QTest::newRow("past the left edge only")
            << QPoint(10, 200) << QPoint(45, 60) << QPoint(1005, 1005) << QPoint(0, 1935);
        QTest::newRow("past the top edge only")
            << QPoint(600, 3) << QPoint(45, 60) << QPoint(1005, 1005) << QPoint(7950, 0);
        QTest::newRow("far past the corner")
            << QPoint(-3000, -3000) << QPoint(45, 60) << QPoint(1005, 1005) << QPoint(0, 0);
        QTest::newRow("wider than 32767 twips")
            << QPoint(3000, 100) << QPoint(0, 0) << QPoint(0, 0) << QPoint(45000, 1500);
        QTest::newRow("on a far screen")
            << QPoint(4000, 2000) << QPoint(15, 15) << QPoint(58500, 29250) << QPoint(1485, 735);
    }

    void resizeTarget() {
        QFETCH(QPoint, cursor);
        QFETCH(QPoint, press);
        QFETCH(QPoint, windowAtPress);
        QFETCH(QPoint, grip);
        const ResizeLayout layout = ResizeTarget(cursor, press, windowAtPress);
        QCOMPARE(layout.grip, grip);
        // Window and sample sizes both follow from the grip: the window is 165 twips beyond it on
        // each axis and the sample 180 twips.
        QCOMPARE(layout.window, QSize(grip.x() + 165, grip.y() + 165));
        QCOMPARE(layout.sample, QSize(grip.x() + 180, grip.y() + 180));
    }

    // INT_MAX minus a window position of −INT_MAX overflows int, yet the sample width must still
    // come out at INT_MAX, positive, rather than wrap.
    void resizeNeverOverflows() {
        const int most = std::numeric_limits<int>::max();
        const ResizeLayout layout = ResizeTarget({most, most}, {0, 0}, {-most, -most});
        QVERIFY(layout.sample.width() > 0 && layout.sample.height() > 0);
        QCOMPARE(layout.sample.width(), most);
    }

    // PixelRect divides by 15 twips a pixel: 1005 → 67, 6120 → 408 and −15 → −1.
    void pixelRects_data() {
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("window") << QRect(1005, 1005, 6120, 1050) << QRect(67, 67, 408, 70);
        QTest::newRow("sample") << QRect(-15, 0, 6135, 1050) << QRect(-1, 0, 409, 70);
        QTest::newRow("grip") << QRect(5955, 870, 165, 180) << QRect(397, 58, 11, 12);
        // 172 twips alone are about 11.5 pixels, so the expected width of 12 follows the edges
        // instead: the left edge at 7 twips lies in pixel 0 and the right end at 179 twips lies
        // near pixel 12.
        QTest::newRow("between pixels") << QRect(7, 22, 172, 187) << QRect(0, 1, 12, 13);
        QTest::newRow("far") << QRect(45000, 0, 43620, 15) << QRect(3000, 0, 2908, 1);
    }

    void pixelRects() {
        QFETCH(QRect, twips);
        QFETCH(QRect, pixels);
        QCOMPARE(PixelRect(twips), pixels);
    }

    void rightEdgesStayFlushInPixels() {
        // After any resize the grip, the sample and the window end on the same pixel column.
        for (int x = 0; x <= 3000; ++x) {
            // A press offset of −x puts the grip at x twips. The window ends at x + 165; the
            // sample starts at −15 and also ends at x + 165; the 165-twip grip ends there too.
            // Only the pixel rounding of their different left edges could split their right
            // columns.
            const ResizeLayout l = ResizeTarget({0, 0}, {-x, 0}, {0, 0});
            const int window = PixelRect({0, 0, l.window.width(), 1}).right();
            const int sample = PixelRect({-15, 0, l.sample.width(), 1}).right();
            const int grip = PixelRect({l.grip.x(), 0, 165, 1}).right();
            QVERIFY2(window == sample && window == grip, qPrintable(QString::number(x)));
        }
    }
};

// QTEST_APPLESS_MAIN runs the slots without an application object, which is enough for pure
// arithmetic.
QTEST_APPLESS_MAIN(PreviewGeometryTest)
#include "test_preview_geometry.moc"

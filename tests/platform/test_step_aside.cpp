// The main window's steps aside for a capture, where the window system places windows itself
// (offscreen here, as on X11): hidden and shown, at once; and where a window goes beside another
// on sway.
#include <QWidget>
#include <QtTest>

#include "StepAside.h"
#include "SwayPlaces.h"

class TestStepAside : public QObject {
    Q_OBJECT
  private slots:
    void HiddenAndShownAtOnce() {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        StepAside(window);
        QVERIFY(!window.isVisible());
        QVERIFY(!window.isMinimized());  // minimising is for GNOME and Plasma on Wayland only
        int ran = 0;
        ComeBack(window, true, [&] {
            QVERIFY(window.isVisible());  // back before whatever follows
            ++ran;
        });
        QCOMPARE(ran, 1);
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        ComeBack(window, false);  // no `then`, and a second return changes nothing
        QVERIFY(window.isVisible());
    }

    void NoSwayHere() {
        QVERIFY(!sway_places::Available());
        QVERIFY(!sway_places::FloatingWindow(QStringLiteral("Пигмик ver. 5.1")));
        QVERIFY(!sway_places::Move(1, {0, 0}));
    }

    void Beside_data() {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QRect>("output");
        QTest::addColumn<QPoint>("at");  // (-1, -1): nowhere
        const QRect output(0, 0, 1280, 800);
        // The owner in the middle of the screen (as sway puts it): below it, centred under it.
        QTest::newRow("below") << QRect(456, 260, 368, 257) << output << QPoint(436, 517);
        QTest::newRow("above, no room below")
            << QRect(456, 500, 368, 257) << output << QPoint(436, 430);
        QTest::newRow("right, the owner as tall as the screen")
            << QRect(0, 0, 600, 800) << output << QPoint(600, 365);
        QTest::newRow("left") << QRect(680, 0, 600, 800) << output << QPoint(272, 365);
        QTest::newRow("kept on the screen") << QRect(0, 100, 200, 200) << output << QPoint(0, 300);
        QTest::newRow("a screen not at the origin")
            << QRect(1736, 260, 368, 257) << QRect(1280, 0, 1280, 800) << QPoint(1716, 517);
        QTest::newRow("nowhere") << QRect(0, 0, 1280, 800) << output << QPoint(-1, -1);
    }
    void Beside() {
        QFETCH(QRect, owner);
        QFETCH(QRect, output);
        QFETCH(QPoint, at);
        const std::optional<QPoint> placed = sway_places::Beside(owner, QSize(408, 70), output);
        QCOMPARE(placed.value_or(QPoint(-1, -1)), at);
        if (placed) {
            QVERIFY(output.contains(QRect(*placed, QSize(408, 70))));
            QVERIFY(!owner.intersects(QRect(*placed, QSize(408, 70))));
        }
    }
};

QTEST_MAIN(TestStepAside)
#include "test_step_aside.moc"

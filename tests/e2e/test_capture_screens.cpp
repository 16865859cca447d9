// Capture on real X servers of one or two monitors at every scale: the root window shows a
// picture whose every device pixel has a colour of its own, the pointer is put on device pixels
// by xdotool, and the magnifier and the pick must both name the pixel under it.
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <cmath>

#include "Form2.h"
#include "Magnifier.h"
#include "ScreenCapture.h"
#include "Snapshot.h"
#include "WidgetTest.h"

namespace {

ColorValue Encoded(QPoint p) {
    return ComposeColor(p.x() & 0xFF, p.y() & 0xFF, ((p.x() >> 8) << 4) | (p.y() >> 8));
}

int Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted()) return -1;
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 10000) QTest::qWait(5);
    if (process.state() != QProcess::NotRunning) process.kill();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void Xdotool(const QStringList& args) {
    Run(QStringLiteral("xdotool"), args);
}

void MovePointer(QPoint device) {
    Xdotool(
        {QStringLiteral("mousemove"), QString::number(device.x()), QString::number(device.y())});
}

// The desktop in device pixels: the union of the screens' native rectangles.
QRect DeviceDesktop() {
    QRect all;
    for (const QScreen* s : QGuiApplication::screens()) all |= NativeGeometry(*s);
    return all;
}

Form2* Shown() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* form2 = qobject_cast<Form2*>(w); form2 && form2->isVisible()) return form2;
    }
    return nullptr;
}

Magnifier* VisibleLens(Form2& form2) {
    for (CaptureScreen* w : form2.Windows()) {
        if (w->Lens->isVisible()) return w->Lens;
    }
    return nullptr;
}

// Where a widget lies on the root window, device pixels.
QRect DeviceRect(const QWidget& w) {
    const QScreen* screen = w.screen();
    const QRect native = NativeGeometry(*screen);
    const qreal ratio = screen->devicePixelRatio();
    const QPointF topLeft =
        QPointF(native.topLeft()) +
        QPointF(w.mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft()) * ratio;
    return QRectF(topLeft, QSizeF(w.size()) * ratio).toAlignedRect();
}

// The device pixels worth trying on a screen: odd and even, near its corners and its middle.
QList<QPoint> PixelsOn(QRect native) {
    const QPoint c = native.center();
    return {native.topLeft() + QPoint(1, 1),
            c + QPoint(1, 1) - QPoint(c.x() % 2, c.y() % 2),  // odd, odd from an even centre
            c - QPoint(c.x() % 2, c.y() % 2),                 // even, even
            c + QPoint(3, 0) - QPoint(c.x() % 2, 0),          // odd, even
            native.bottomRight() - QPoint(0, 1)};
}

}  // namespace

class CaptureScreensTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    Form2* Capture(Form1& f) {
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        if (!QTest::qWaitFor([] { return Shown() != nullptr; }, 5000)) return nullptr;
        Form2* form2 = Shown();
        for (CaptureScreen* w : form2->Windows()) {
            if (!QTest::qWaitForWindowExposed(w)) return nullptr;
        }
        QTest::qWait(50);
        return form2;
    }

    // Puts the pointer on a device pixel and waits for the lens to follow.
    static bool PointAt(Form2& form2, QPoint device) {
        MovePointer(device);
        return QTest::qWaitFor(
            [&] { return form2.HotSpot() == device - DeviceDesktop().topLeft(); }, 3000);
    }

    // The lens shows the pixel at its centre, and covers nothing round the hot spot.
    static void CheckLens(Form2& form2, QPoint device) {
        Magnifier* lens = VisibleLens(form2);
        QVERIFY(lens);
        QCOMPARE(lens->Pixel(), device - DeviceDesktop().topLeft());
        QVERIFY2(DeviceRect(*lens->window()).contains(device), "the lens is on another screen");
        const QRect aim(device - QPoint(6, 6), QSize(12, 12));
        QVERIFY2(!DeviceRect(*lens).intersects(aim), "the lens covers the hot spot");
        const QImage drawn = lens->grab().toImage();
        const qreal ratio = lens->devicePixelRatioF();
        const int middle = Magnifier::kReach * Magnifier::kZoom + Magnifier::kZoom / 2 + 1;
        QCOMPARE(FromQColor(drawn.pixelColor((QPointF(middle, middle) * ratio).toPoint())),
                 Encoded(device));
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The root window: every device pixel a colour of its own.
        const QRect desktop = DeviceDesktop();
        QImage root(desktop.right() + 1, desktop.bottom() + 1, QImage::Format_RGB32);
        for (int y = 0; y < root.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(root.scanLine(y));
            for (int x = 0; x < root.width(); ++x) line[x] = ToQColor(Encoded({x, y})).rgb();
        }
        const QString file = dir_.filePath(QStringLiteral("root.png"));
        QVERIFY(root.save(file));
        Run(QStringLiteral("display"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    }

    void theSnapshotHoldsEveryScreenAtItsNativePlace() {
        Form1 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        Form2* form2 = Capture(f);
        QVERIFY(form2);
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(int(form2->Windows().size()), int(screens.size()));
        const Snapshot& shot = form2->Picture1->Shot();
        QCOMPARE(shot.image.size(), DeviceDesktop().size());
        for (CaptureScreen* w : form2->Windows()) {
            QCOMPARE(w->geometry(), w->screen()->geometry());  // each covers its screen
            // Its device-independent size may round up by a device pixel, never down.
            QVERIFY(DeviceRect(*w).contains(NativeGeometry(*w->screen())));
        }
        // Pixel for pixel, but for the preview window, which stays, and the main window's
        // frame, which a window manager may leave.
        const QRect mainWindow = DeviceRect(f).adjusted(-40, -60, 40, 40);
        const QRect preview = DeviceRect(f.Preview()).adjusted(-40, -60, 40, 40);
        for (int y = 0; y < shot.image.height(); y += 13) {
            for (int x = 0; x < shot.image.width(); x += 17) {
                if (mainWindow.contains(x, y) || preview.contains(x, y)) continue;
                QVERIFY2(FromQColor(shot.image.pixelColor(x, y)) == Encoded({x, y}),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
        form2->Cancel();
    }

    void theLensAndThePressNameTheSameDevicePixel_data() {
        QTest::addColumn<QPoint>("device");
        QTest::addColumn<int>("button");
        for (const QScreen* s : QGuiApplication::screens()) {
            int button = 1;
            for (const QPoint p : PixelsOn(NativeGeometry(*s))) {
                QTest::addRow("%s %d,%d", qPrintable(s->name()), p.x(), p.y()) << p << button;
                button = button == 1 ? 3 : 1;
            }
        }
    }

    void theLensAndThePressNameTheSameDevicePixel() {
        QFETCH(QPoint, device);
        QFETCH(int, button);
        Form1 f;
        f.move(NativeGeometry(*QGuiApplication::primaryScreen()).center() / 4);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        Form2* form2 = Capture(f);
        QVERIFY(form2);
        QVERIFY(PointAt(*form2, device));
        CheckLens(*form2, device);
        Xdotool({QStringLiteral("click"), QString::number(button)});
        QTRY_VERIFY(f.isVisible());
        QCOMPARE(form2->CapturedColor, Encoded(device));
        QCOMPARE(f.ShownColor, Encoded(device));
    }

    // The pointer going into the lens's own area moves the lens on: it never stays over the
    // pixels the user aims at.
    void theLensGetsOutOfThePointersWay() {
        Form1 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        Form2* form2 = Capture(f);
        QVERIFY(form2);
        for (const QScreen* s : QGuiApplication::screens()) {
            const QPoint start = NativeGeometry(*s).center();
            QVERIFY(PointAt(*form2, start));
            const QRect lens = DeviceRect(*VisibleLens(*form2));
            const QPoint inside = lens.center();
            QVERIFY(PointAt(*form2, inside));
            CheckLens(*form2, inside);
        }
        form2->Cancel();
    }

    // The arrow keys move one device pixel on every screen, and Space picks it.
    void keysMoveOneDevicePixelOnEveryScreen() {
        for (const QScreen* s : QGuiApplication::screens()) {
            Form1 f;
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            Form2* form2 = Capture(f);
            QVERIFY(form2);
            QTRY_VERIFY(form2->isActiveWindow());
            const QPoint start = NativeGeometry(*s).center();
            QVERIFY(PointAt(*form2, start));
            Xdotool({QStringLiteral("key"), QStringLiteral("Right"), QStringLiteral("Down"),
                     QStringLiteral("Down")});
            const QPoint moved = start + QPoint(1, 2);
            QTRY_COMPARE(form2->HotSpot(), moved - DeviceDesktop().topLeft());
            CheckLens(*form2, moved);
            Xdotool({QStringLiteral("key"), QStringLiteral("space")});
            QTRY_VERIFY(f.isVisible());
            QCOMPARE(form2->CapturedColor, Encoded(moved));
        }
    }

    // Escape with the pointer on any screen ends the capture, and every window goes.
    void escapeFromEveryScreen() {
        for (const QScreen* s : QGuiApplication::screens()) {
            Form1 f;
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            const ColorValue before = f.ShownColor;
            Form2* form2 = Capture(f);
            QVERIFY(form2);
            QTRY_VERIFY(form2->isActiveWindow());
            QVERIFY(PointAt(*form2, NativeGeometry(*s).center()));
            Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
            QTRY_VERIFY(f.isVisible());
            QTRY_COMPARE(int(form2->Windows().size()), 1);
            QVERIFY(!form2->isVisible());
            QCOMPARE(f.ShownColor, before);
        }
    }
};

PIGMIK_WIDGET_TEST_MAIN(CaptureScreensTest)
#include "test_capture_screens.moc"

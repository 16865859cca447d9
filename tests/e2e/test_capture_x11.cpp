// Screen capture on a real X server: the root window tiled with a known pattern, real pointer
// presses and keys from xdotool, the system clipboard read back by xclip from outside.
#include <xcb/xcb.h>

#include <QBackingStore>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "AboutLinks.h"
#include "ClipboardRequestor.h"
#include "Form2.h"
#include "Magnifier.h"
#include "ScreenCapture.h"
#include "WidgetTest.h"
#include "about.h"

namespace {

// The root window is tiled with a 2 x 2 checker: the device pixel (x, y) shows kInk where
// x + y is even and kPaper elsewhere, so a pick one device pixel off gives the other colour.
constexpr ColorValue kInk = 0x1E140A;  // red 10, green 20, blue 30: no named colour
constexpr ColorValue kPaper = 0xFFFFFF;
ColorValue RootColor(QPoint device) {
    return (device.x() + device.y()) % 2 == 0 ? kInk : kPaper;
}

qreal Ratio() {
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

QPoint DeviceCentre(const QWidget* w) {
    const QPoint global = w->mapToGlobal(w->rect().center());
    return (QPointF(global) * Ratio()).toPoint();
}

// The resident memory of this process.
long ResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Runs a program to its end while the event loop keeps going: the clipboard is this process's
// to hand out, so a reader from outside needs it answered.
QByteArray Run(const QString& program, const QStringList& args, int* status = nullptr) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted()) {
        if (status) *status = -1;
        return {};
    }
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 10000) QTest::qWait(5);
    if (process.state() != QProcess::NotRunning) process.kill();
    if (status) *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

void Press(QPoint device, int button) {
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(device.x()), QString::number(device.y()),
         QStringLiteral("click"), QString::number(button)});
}

Form2* LoadedForm2() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* form2 = qobject_cast<Form2*>(w)) return form2;
    }
    return nullptr;
}

ColorValue SnapshotAt(const Form2& form2, QPoint device) {
    return FromQColor(form2.Picture1->Image().pixelColor(device));
}

// Catches every web address the program hands out, so no real browser ever starts.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public slots:
    void Open(const QUrl& url) { opened << url; }
};

}  // namespace

class CaptureX11Test : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    UrlCatcher catcher_;

    void PaintRoot() {
        const QString xbm = dir_.filePath(QStringLiteral("checker.xbm"));
        QFile file(xbm);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "#define c_width 2\n#define c_height 2\nstatic char c_bits[] = {\n  0x01, 0x02, };\n");
        file.close();
        int status = 0;
        Run(QStringLiteral("xsetroot"),
            {QStringLiteral("-bitmap"), xbm, QStringLiteral("-fg"), QStringLiteral("#0A141E"),
             QStringLiteral("-bg"), QStringLiteral("#FFFFFF")},
            &status);
        QCOMPARE(status, 0);
    }

    // The main window at a fixed place, away from the preview window.
    static void Open(Form1& f) {
        f.move(200, 150);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(QTest::qWaitForWindowExposed(&f.Preview()));
        QTest::qWait(50);
    }

    // A click on "Захват" (a real one unless the button is covered), then the snapshot on
    // screen; null if it never came.
    static Form2* StartCapture(Form1& f, bool realClick = true) {
        if (realClick) {
            Press(DeviceCentre(f.Command4), 1);
        } else {
            QTest::mouseClick(f.Command4, Qt::LeftButton);
        }
        if (!QTest::qWaitFor([&] { return LoadedForm2() && LoadedForm2()->isVisible(); }, 5000)) {
            return nullptr;
        }
        if (f.isVisible() || !QTest::qWaitForWindowExposed(LoadedForm2())) return nullptr;
        QTest::qWait(50);
        return LoadedForm2();
    }

    // Ends a capture: a press on the snapshot ("pick", at 3, 1001), Escape, or a close by the
    // window system ("close").
    static void Leave(Form2* form2, const QString& way) {
        if (way == "pick") {
            Press(QPoint(3, 1001), 1);
        } else if (way == "Escape") {
            QTRY_VERIFY(form2->isActiveWindow());
            Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        } else {
            Run(QStringLiteral(XCLOSE), {QString::number(form2->winId())});
        }
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The run registered for a high-density screen must really have one.
        QCOMPARE(Ratio(), qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
        PaintRoot();
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher_, "Open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher_, "Open");
    }

    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    }

    void init() { catcher_.opened.clear(); }

    void picksTheDevicePixelUnderThePointer_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("device");
        QTest::addColumn<QString>("where");  // empty, or a control of the main window there
        QTest::newRow("left, ink") << 1 << QPoint(1001, 801) << QString();
        QTest::newRow("left, paper") << 1 << QPoint(1000, 801) << QString();
        QTest::newRow("right, paper") << 3 << QPoint(1201, 50) << QString();
        QTest::newRow("middle, ink") << 2 << QPoint(1202, 50) << QString();
        QTest::newRow("top-left corner") << 1 << QPoint(0, 0) << QString();
        QTest::newRow("bottom-right corner") << 3 << QPoint(1279, 1023) << QString();
        // The main window comes back under the pointer: its controls must not take the
        // release of the press that picked.
        QTest::newRow("over Label141") << 1 << QPoint() << QStringLiteral("Label141");
        QTest::newRow("over Slider1(3)") << 1 << QPoint() << QStringLiteral("Slider1(3)");
    }

    void picksTheDevicePixelUnderThePointer() {
        QFETCH(int, button);
        QFETCH(QPoint, device);
        QFETCH(QString, where);
        Form1 f;
        Open(f);
        if (!where.isEmpty()) device = DeviceCentre(f.findChild<QWidget*>(where));
        const QRect before = f.geometry();
        f.Slider1[3]->SetValue(-12);
        QSignalSpy mouseUps(f.Slider1[3], &Slider::MouseUp);

        Form2* form2 = StartCapture(f);
        QVERIFY(form2);
        Press(device, button);
        QTRY_VERIFY(f.isVisible());
        QTRY_VERIFY(!form2->isVisible());

        const ColorValue expected = RootColor(device);
        QCOMPARE(form2->CapturedColor, expected);
        QCOMPARE(f.ShownColor, expected);
        const bool ink = expected == kInk;
        QCOMPARE(LevelTexts(f), ink ? QStringList({"10", "20", "30", "12"})
                                    : QStringList({"255", "255", "255", "12"}));
        QCOMPARE(ValueTexts(f), ink ? QStringList({"1971210", "0A141E", "", ""})
                                    : QStringList({"16777215", "FFFFFF", "white", "белый"}));
        QCOMPARE(f.Preview().Text1BackColor(), expected);
        QCOMPARE(f.geometry(), before);

        QTest::qWait(100);  // give a stray release time to arrive
        QCOMPARE(catcher_.opened.size(), 0);
        QCOMPARE(mouseUps.count(), 0);
        QCOMPARE(f.Slider1[3]->value(), -12);
        QVERIFY(!f.Links().Browser);
    }

    void theSnapshotShowsTheScreenWithoutTheMainWindow() {
        Form1 f;
        Open(f);
        const auto device = [](QRect r) {
            return QRect((QPointF(r.topLeft()) * Ratio()).toPoint(), r.size() * Ratio());
        };
        const QRect mainWindow = device(f.geometry());
        // The About window, open in the bottom-left corner, stays for the snapshot too.
        Press(DeviceCentre(f.Command3), 1);
        QTRY_VERIFY(f.AboutWindow().isVisible());
        about& a = f.AboutWindow();
        a.move(0, QGuiApplication::primaryScreen()->geometry().height() - a.height());
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QTest::qWait(50);
        const QRect aboutWindow = device(a.geometry());
        const QPoint aboutBackground =
            ((QPointF(a.mapToGlobal(QPoint(20, 210)))) * Ratio()).toPoint();
        Form2* form2 = StartCapture(f, false);  // the About window may cover the button
        QVERIFY(form2);
        QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(form2->geometry(), screen->virtualGeometry());
        QCOMPARE(form2->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(form2->Picture1->geometry(), form2->rect());
        QVERIFY(form2->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form2->windowType(), Qt::Tool);  // no task bar entry
        const QImage& shot = form2->Picture1->Image();
        QCOMPARE(shot.size(), QSize(1280, 1024));
        QCOMPARE(shot.devicePixelRatio(), Ratio());

        // Where the main window stood, the snapshot shows the root pattern.
        for (int y = mainWindow.top(); y <= mainWindow.bottom(); y += 37) {
            for (int x = mainWindow.left(); x <= mainWindow.right(); x += 41) {
                const QPoint p(x, y);
                if (aboutWindow.contains(p)) continue;
                QVERIFY2(SnapshotAt(*form2, p) == RootColor(p),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
        // The preview window stayed and is in the snapshot, in its colour.
        QCOMPARE(SnapshotAt(*form2, DeviceCentre(&f.Preview()) + QPoint(0, 25)), 5275647);
        QCOMPARE(SnapshotAt(*form2, aboutBackground),
                 FromQColor(a.palette().color(QPalette::Window)));
        QVERIFY(a.isVisible());
        // And the capture window shows exactly that snapshot on the screen, but for the
        // magnifier beside the pointer.
        QImage onScreen = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = shot.convertToFormat(QImage::Format_RGB32);
        const auto* lens = form2->findChild<Magnifier*>();
        QVERIFY(lens && lens->isVisible());
        const QRect covered =
            QRectF(QPointF(lens->pos()) * Ratio(), QSizeF(lens->size()) * Ratio()).toAlignedRect();
        QVERIFY(!covered.contains(QCursor::pos() * Ratio()));
        for (int y = covered.top(); y <= covered.bottom(); ++y) {
            for (int x = covered.left(); x <= covered.right(); ++x) {
                if (expected.valid(x, y)) onScreen.setPixel(x, y, expected.pixel(x, y));
            }
        }
        QCOMPARE(onScreen, expected);
        Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY(f.isVisible());
    }

    void previewPixelsArePickable() {
        Form1 f;
        Open(f);
        f.Preview().SetText1BackColor(0xC08040);  // a colour the main window does not hold
        QTest::qWait(50);
        QVERIFY(StartCapture(f));
        Press(DeviceCentre(&f.Preview()) + QPoint(-100, 25), 3);
        QTRY_VERIFY(f.isVisible());
        QCOMPARE(ValueTexts(f), (QStringList{"12615744", "4080C0", "", ""}));
        QCOMPARE(LevelTexts(f), (QStringList{"64", "128", "192", "0"}));
    }

    void theSystemClipboardGetsTheSnapshot() {
        Form1 f;
        Open(f);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QCOMPARE(Run(QStringLiteral("xclip"), {"-selection", "clipboard", "-o"}), "before");
        QVERIFY(StartCapture(f));
        const QByteArray targets =
            Run(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "TARGETS", "-o"});
        QVERIFY2(targets.contains("image/png"), targets.constData());
        QVERIFY(!targets.contains("UTF8_STRING"));
        const QByteArray png =
            Run(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "image/png", "-o"});
        const QImage fromClipboard = QImage::fromData(png, "PNG");
        QImage shown = LoadedForm2()->Picture1->Image().convertToFormat(QImage::Format_RGB32);
        shown.setDevicePixelRatio(1);
        QCOMPARE(fromClipboard.convertToFormat(QImage::Format_RGB32), shown);
        Press(QPoint(700, 900), 1);
        QTRY_VERIFY(f.isVisible());
    }

    void aClipboardManagersPngDoesNotHoldUpTheProgram() {
        // A root of random dots: a PNG too large to go over in one piece.
        const QString xbm = dir_.filePath(QStringLiteral("noise.xbm"));
        QFile file(xbm);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#define n_width 1280\n#define n_height 1024\nstatic char n_bits[] = {\n");
        for (int i = 0; i < 1280 / 8 * 1024; ++i) {
            file.write(QByteArray::number(QRandomGenerator::global()->bounded(256)) + ",");
        }
        file.write("};\n");
        file.close();
        Run(QStringLiteral("xsetroot"), {QStringLiteral("-bitmap"), xbm});
        Form1 f;
        Open(f);
        Form2* form2 = StartCapture(f);
        QVERIFY(form2);
        // As a manager does the moment the image arrives; then, still waiting, asks what else
        // the clipboard offers, and the user presses Escape.
        ClipboardRequestor reader;
        reader.Ask("image/png");
        reader.Ask("TARGETS");
        QVERIFY(QTest::qWaitFor([&] {
            reader.Read();
            return reader.data.contains(QStringLiteral("TARGETS"));
        }));
        QTest::keyClick(form2, Qt::Key_Escape);
        QVERIFY(f.isVisible());
        QVERIFY(QTest::qWaitFor(
            [&] {
                reader.Read();
                return reader.data.contains(QStringLiteral("image/png"));
            },
            30000));
        // The later question was answered first: the program kept answering while the PNG was
        // being made, and the PNG is the snapshot.
        QCOMPARE(reader.answered, (QStringList{"TARGETS", "image/png"}));
        QImage shown = form2->Picture1->Image().convertToFormat(QImage::Format_RGB32);
        shown.setDevicePixelRatio(1);
        QCOMPARE(
            QImage::fromData(reader.data["image/png"], "PNG").convertToFormat(QImage::Format_RGB32),
            shown);
        // Asked again, it is made again.
        reader.Ask("image/png");
        reader.data.clear();
        QVERIFY(QTest::qWaitFor(
            [&] {
                reader.Read();
                return reader.data.contains(QStringLiteral("image/png"));
            },
            30000));
        QCOMPARE(QImage::fromData(reader.data["image/png"], "PNG").size(), shown.size());
        QVERIFY2(reader.data["image/png"].size() > 256 * 1024,  // more than one piece
                 QByteArray::number(reader.data["image/png"].size()));
        PaintRoot();
    }

    void laterCapturesReuseTheWindowWithANewSnapshot() {
        Form1 f;
        Open(f);
        Form2* first = StartCapture(f);
        QVERIFY(first);
        Press(QPoint(5, 1000), 1);
        QTRY_VERIFY(f.isVisible());
        QCOMPARE(f.ShownColor, RootColor(QPoint(5, 1000)));
        QVERIFY(!first->Picture1->Image().isNull());  // kept while hidden

        Run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#123456")});
        QCOMPARE(StartCapture(f), first);
        Press(QPoint(5, 1000), 1);
        QTRY_VERIFY(f.isVisible());
        QCOMPARE(f.ShownColor, 0x563412);
        PaintRoot();
    }

    void aFailedGrabBringsTheMainWindowBackUnchanged() {
        Form1 f;
        Open(f);
        int grabs = 0;
        f.Capture().SetSnapshotSource([&grabs] {
            ++grabs;
            return QImage();
        });
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        const QRect before = f.geometry();
        Press(DeviceCentre(f.Command4), 1);
        QTRY_VERIFY(!f.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(f.isVisible(), 5000);
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(grabs, 1);
        QCOMPARE(f.geometry(), before);
        QVERIFY(!f.Timer1->isActive());
        QCOMPARE(LoadedForm2(), nullptr);
        QCOMPARE(ValueTexts(f), (QStringList{"5275647", "FF7F50", "coral", "коралл"}));
        QCOMPARE(Run(QStringLiteral("xclip"), {"-selection", "clipboard", "-o"}), "kept");
    }

    void escapeAndAnOutsideCloseGoBackWithoutAPick_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("closed by the window system") << false;
    }

    void escapeAndAnOutsideCloseGoBackWithoutAPick() {
        QFETCH(bool, escape);
        Form1 f;
        Open(f);
        const QRect before = f.geometry();
        Form2* form2 = StartCapture(f);
        QVERIFY(form2);
        Leave(form2, escape ? QStringLiteral("Escape") : QStringLiteral("close"));
        QTRY_VERIFY(f.isVisible());
        QTRY_VERIFY(!form2->isVisible());
        QCOMPARE(f.geometry(), before);
        QCOMPARE(ValueTexts(f), (QStringList{"5275647", "FF7F50", "coral", "коралл"}));
        QCOMPARE(LevelTexts(f), (QStringList{"255", "127", "80", "0"}));
        QCOMPARE(LoadedForm2(), form2);  // still loaded for the next capture
    }

    // The window shows the snapshot from the memory it was grabbed into: while it is up, the
    // program holds the screen once, not once more in the window's own surface. Measured
    // across a second capture, whose snapshot takes the place of the first on the clipboard.
    void whileShownTheScreenIsHeldOnce() {
        Form1 f;
        Open(f);
        Form2* form2 = StartCapture(f);
        QVERIFY(form2);
        Leave(form2, QStringLiteral("Escape"));
        QTRY_VERIFY(f.isVisible());
        QTest::qWait(50);
        const long before = ResidentKb();
        QCOMPARE(StartCapture(f), form2);
        const long grown = ResidentKb() - before;
        const long screen = long(form2->Picture1->Image().sizeInBytes() / 1024);
        QVERIFY2(
            grown < screen / 2,
            qPrintable(QStringLiteral("%1 kB more for a screen of %2 kB").arg(grown).arg(screen)));
        Leave(form2, QStringLiteral("Escape"));
        QTRY_VERIFY(f.isVisible());
    }

    void afterwardsOnlyTheClipboardsCopyIsKept_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("pick") << QStringLiteral("pick");
        QTest::newRow("Escape") << QStringLiteral("Escape");
        QTest::newRow("closed by the window system") << QStringLiteral("close");
    }

    void afterwardsOnlyTheClipboardsCopyIsKept() {
        QFETCH(QString, way);
        Form1 f;
        Open(f);
        for (int capture = 0; capture < 2; ++capture) {
            Form2* form2 = StartCapture(f);
            QVERIFY(form2);
            const QImage& shot = form2->Picture1->Image();
            // While shown, the window has a screen-sized surface (the magnifier is painted there).
            QVERIFY(form2->backingStore());
            QCOMPARE(form2->backingStore()->size(), form2->size());
            Leave(form2, way);
            QTRY_VERIFY(f.isVisible());
            QTRY_VERIFY(!form2->isVisible());
            // The snapshot stays, as the very pixels the clipboard hands out...
            QCOMPARE(shot.cacheKey(), QGuiApplication::clipboard()->image().cacheKey());
            QCOMPARE(shot.constBits(), QGuiApplication::clipboard()->image().constBits());
            // ...and the surface, a second copy of the screen, is let go.
            QTRY_VERIFY(!form2->backingStore() || form2->backingStore()->size().isEmpty());
        }
        if (way == "pick") QCOMPARE(f.ShownColor, RootColor(QPoint(3, 1001)));
    }
};

PIGMIK_WIDGET_TEST_MAIN(CaptureX11Test)
#include "test_capture_x11.moc"

// "Захват" on a Wayland session: the desktop portal is a stand-in of the test's own
// (tests/support/fake_portal.py) on a session bus of the test's own, one scenario a case.
#include <QClipboard>
#include <QDBusConnection>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "CaptureSource.h"
#include "Form2.h"
#include "PortalCapture.h"
#include "ScreenCapture.h"
#include "WidgetTest.h"

namespace {

// A colour of its own for every pixel, so a pick names its pixel.
ColorValue PixelColor(int x, int y) {
    return ComposeColor((x * 7) & 0xFF, (y * 13) & 0xFF, (x + y) & 0xFF);
}

// A portal's snapshot: device pixels of the whole desktop, as a PNG file.
QImage WriteDesktopPng(const QString& path) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size =
        (QSizeF(screen->virtualGeometry().size()) * screen->devicePixelRatio()).toSize();
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, ToQColor(PixelColor(x, y)));
    }
    return image.save(path) ? image : QImage();
}

// An image's pixels alone, whatever its format and ratio.
QImage Pixels(const QImage& image) {
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    pixels.setDevicePixelRatio(1);
    return pixels;
}

Form2* LoadedForm2() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* form2 = qobject_cast<Form2*>(w)) return form2;
    }
    return nullptr;
}

// The stand-in portal, one scenario a run, stopped when it goes out of scope.
class FakePortal {
  public:
    FakePortal(const QString& log, const QStringList& scenario) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("/usr/bin/python3"),
                       QStringList{QStringLiteral(FAKE_PORTAL), log} + scenario);
        ready_ = process_.waitForReadyRead(10000) && process_.readLine().startsWith("ready");
    }
    ~FakePortal() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool Ready() const { return ready_; }

  private:
    QProcess process_;
    bool ready_ = false;
};

// What the portal was asked, one call a line.
QStringList Calls(const QString& log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList Methods(const QStringList& calls) {
    QStringList methods;
    for (const QString& call : calls) methods << call.section(QLatin1Char(' '), 0, 0);
    return methods;
}

// The sentences shown in message boxes over the main window; the boxes are closed.
QStringList ToldSentences(Form1& f) {
    QStringList told;
    for (QMessageBox* box : f.findChildren<QMessageBox*>()) {
        if (!box->isVisible()) continue;
        told << box->text();
        box->close();
    }
    return told;
}

}  // namespace

class PortalCaptureTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QProcess bus_;
    int run_ = 0;

    QString NextLog() { return dir_.filePath(QStringLiteral("calls%1.log").arg(++run_)); }

  private slots:
    // A bus of the test's own without service activation: no real portal can start on it.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        const QString config = dir_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                       "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                       "busconfig.dtd\">\n<busconfig><type>session</type>"
                       "<listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                       "<policy context=\"default\"><allow send_destination=\"*\" "
                       "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                       "</policy></busconfig>\n")
                       .arg(dir_.filePath(QStringLiteral("bus")))
                       .toUtf8());
        file.close();
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
        QVERIFY2(bus_.waitForReadyRead(10000), "dbus-daemon did not start");
        const QByteArray address = bus_.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qputenv("XDG_SESSION_TYPE", "wayland");
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QVERIFY(WaylandSession());
    }

    void cleanupTestCase() {
        bus_.kill();
        bus_.waitForFinished(5000);
    }

    void theSessionDecidesHowToCapture_data() {
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<bool>("wayland");
        QTest::newRow("x11") << QByteArray("x11") << QByteArray() << false;
        QTest::newRow("nothing said") << QByteArray() << QByteArray() << false;
        QTest::newRow("wayland") << QByteArray("wayland") << QByteArray() << true;
        QTest::newRow("xwayland client") << QByteArray("tty") << QByteArray("wayland-0") << true;
    }

    void theSessionDecidesHowToCapture() {
        QFETCH(QByteArray, sessionType);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(bool, wayland);
        const QByteArray keptType = qgetenv("XDG_SESSION_TYPE");
        const QByteArray keptDisplay = qgetenv("WAYLAND_DISPLAY");
        qputenv("XDG_SESSION_TYPE", sessionType);
        qputenv("WAYLAND_DISPLAY", waylandDisplay);
        const bool found = WaylandSession();
        qputenv("XDG_SESSION_TYPE", keptType);
        qputenv("WAYLAND_DISPLAY", keptDisplay);
        QCOMPARE(found, wayland);
        QVERIFY(!CannotPlaceWindows());  // the offscreen platform places its windows
    }

    // The whole road with the program's own choice of source: the portal's snapshot in Form2,
    // the clipboard, a press to the device pixel, and the portal's file left where it was.
    void aSnapshotFromThePortalIsPickedToTheDevicePixel() {
        const QString png = dir_.filePath(QStringLiteral("portal snapshot.png"));
        const QImage image = WriteDesktopPng(png);
        QVERIFY(!image.isNull());
        const QString log = NextLog();
        FakePortal portal(log, {QStringLiteral("snapshot"), png});
        QVERIFY(portal.Ready());

        Form1 f;
        f.show();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(LoadedForm2() && LoadedForm2()->isVisible(), 10000);
        Form2* form2 = LoadedForm2();
        QVERIFY(!f.isVisible());
        const QStringList calls = Calls(log);
        QCOMPARE(Methods(calls), QStringList{QStringLiteral("Screenshot")});
        QVERIFY2(calls[0].contains(QLatin1String("interactive=0")), qPrintable(calls[0]));
        QVERIFY2(calls[0].contains(QLatin1String("handle_token=pigmik")), qPrintable(calls[0]));

        const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
        QCOMPARE(form2->Picture1->Image().devicePixelRatio(), ratio);
        QCOMPARE(Pixels(form2->Picture1->Image()), image);
        QCOMPARE(Pixels(QGuiApplication::clipboard()->image()), image);

        const QPoint pixel(image.width() - 3, image.height() / 2 + 1);  // odd at 2×
        const QPointF pos((pixel.x() + 0.5) / ratio, (pixel.y() + 0.5) / ratio);
        QMouseEvent press(QEvent::MouseButtonPress, pos, form2->Picture1->mapToGlobal(pos),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(form2->Picture1, &press);
        const ColorValue expected = PixelColor(pixel.x(), pixel.y());
        QCOMPARE(f.PickedColor, expected);
        QCOMPARE(f.Text2[0]->text(), QString::number(expected));
        QVERIFY(f.isVisible());
        QVERIFY(!form2->isVisible());
        QVERIFY(!f.Capture().Waiting());
        QVERIFY(QFile::exists(png));  // the portal's file is not ours to remove
        QCOMPARE(ToldSentences(f), QStringList());
    }

    // Every other answer: the compositor's own pick, or the main window back unchanged with a
    // sentence saying why (none for the user's cancel). The main window stays hidden until then.
    void everyOtherAnswerEndsInTheMainWindow_data() {
        QTest::addColumn<QStringList>("scenario");
        QTest::addColumn<int>("patienceMs");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<ColorValue>("picked");  // -1: the colour stays
        QTest::addColumn<QString>("told");
        const QString snapshot = QStringLiteral("Screenshot");
        const QString pick = QStringLiteral("PickColor");
        const int patience = PortalCapture::kPatienceMs;
        QTest::newRow("refused, the compositor picks")
            << QStringList{"refuse", "0.2,0.4,0.6"} << patience << QStringList{snapshot, pick}
            << ComposeColor(51, 102, 153) << QString();
        QTest::newRow("no Screenshot method, the compositor picks")
            << QStringList{"missing", "1,0,0.5"} << patience << QStringList{pick}
            << ComposeColor(255, 0, 128) << QString();
        QTest::newRow("cancelled")
            << QStringList{"cancel"} << patience << QStringList{snapshot} << -1 << QString();
        QTest::newRow("an error") << QStringList{"error"} << patience << QStringList{snapshot, pick}
                                  << -1 << PortalCapture::RefusedText();
        QTest::newRow("no portal")
            << QStringList() << patience << QStringList() << -1 << PortalCapture::NoPortalText();
        QTest::newRow("the portal quits mid-request")
            << QStringList{"vanish"} << patience << QStringList{snapshot} << -1
            << PortalCapture::VanishedText();
        QTest::newRow("no answer")
            << QStringList{"silent"} << 1500 << QStringList{snapshot, "Close"} << -1
            << PortalCapture::NoAnswerText();
        QTest::newRow("an unreadable file")
            << QStringList{"snapshot", "/nonexistent/pigmik.png"} << patience
            << QStringList{snapshot} << -1 << PortalCapture::UnreadableText();
    }

    void everyOtherAnswerEndsInTheMainWindow() {
        QFETCH(QStringList, scenario);
        QFETCH(int, patienceMs);
        QFETCH(QStringList, methods);
        QFETCH(ColorValue, picked);
        QFETCH(QString, told);
        const QString log = NextLog();
        std::unique_ptr<FakePortal> fake;
        if (!scenario.isEmpty()) {
            fake = std::make_unique<FakePortal>(log, scenario);
            QVERIFY(fake->Ready());
        }

        Form1 f;
        PortalCapture portal;
        portal.SetPatience(patienceMs);
        bool hiddenAtAnswer = false;
        int answers = 0;
        f.Capture().SetCaptureSource([&](CaptureReply reply) {
            portal.Start([&, reply](CaptureResult result) {
                hiddenAtAnswer = !f.isVisible();
                ++answers;
                reply(std::move(result));
            });
        });
        f.show();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        const ColorValue before = f.PickedColor;
        const QStringList valuesBefore = ValueTexts(f);

        QTest::mouseClick(f.Command4, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(answers > 0, 10000);
        QVERIFY(hiddenAtAnswer);
        QVERIFY(f.isVisible());
        QVERIFY(!LoadedForm2() || !LoadedForm2()->isVisible());
        QVERIFY(!f.Capture().Waiting());
        QTRY_COMPARE(Methods(Calls(log)), methods);
        QCOMPARE(ToldSentences(f), told.isEmpty() ? QStringList() : QStringList{told});
        if (picked < 0) {
            QCOMPARE(f.PickedColor, before);
            QCOMPARE(ValueTexts(f), valuesBefore);
        } else {
            QCOMPARE(f.PickedColor, picked);
            QCOMPARE(f.Text2[1]->text(), QString::asprintf("%02X%02X%02X", GetRed(picked),
                                                           GetGreen(picked), GetBlue(picked)));
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QTest::qWait(300);
        QCOMPARE(answers, 1);  // once, and nothing comes after it
    }
};

QTEST_MAIN(PortalCaptureTest)
#include "test_portal_capture.moc"

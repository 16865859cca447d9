// "Захват" on a Wayland session: the desktop portal is a stand-in of the test's own
// (tests/support/fake_portal.py) on a session bus of the test's own, one scenario a case.
#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "CaptureSource.h"
#include "Form2.h"
#include "PortalCapture.h"
#include "PortalStandIn.h"
#include "ScreenCapture.h"
#include "WidgetTest.h"

namespace {

// A colour of its own for every pixel, so a pick names its pixel.
ColorValue PixelColor(int x, int y) {
    // Each channel wraps to a byte, so (3, 5) gives red 21, green 65 and blue 8. The pick test
    // recomputes the expected colour from the pressed pixel's coordinates with this same function.
    return ComposeColor((x * 7) & 0xFF, (y * 13) & 0xFF, (x + y) & 0xFF);
}

// A portal's snapshot: device pixels of the whole desktop, as a PNG file.
QImage WriteDesktopPng(const QString& path) {
    // Sized in device pixels: a virtual desktop of 800 x 600 at ratio 2 gives a 1600 x 1200 image,
    // which the press at a chosen device pixel later relies on.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size =
        (QSizeF(screen->virtualGeometry().size()) * screen->devicePixelRatio()).toSize();
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, ToQColor(PixelColor(x, y)));
    }
    // A failed save gives a null image, which the caller checks before starting the portal, so no
    // case runs against a file that was never written.
    return image.save(path) ? image : QImage();
}

// An image's pixels alone, whatever its format and ratio.
QImage Pixels(const QImage& image) {
    // Fixing the format and the ratio lets two images that differ only in these compare by their
    // pixels, as the checks against the written image need.
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    pixels.setDevicePixelRatio(1);
    return pixels;
}

// Returns the first top-level Form2, or null while there is none. Callers query it again and again
// because the window appears only after the portal has answered.
Form2* LoadedForm2() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* form2 = qobject_cast<Form2*>(w)) return form2;
    }
    return nullptr;
}

// Calls back when the portal's Response goes over the bus.
class ResponseHeard : public QObject {
    Q_OBJECT
  public:
    // The slot is connected on the bus connection by its SLOT() name, which needs a QObject
    // receiver. The wrapped function lets a test hand in a lambda over its own locals.
    explicit ResponseHeard(std::function<void()> heard) : heard_(std::move(heard)) {}
  public slots:
    void Heard() { heard_(); }

  private:
    std::function<void()> heard_;
};

// What the portal was asked, one call a line.
QStringList Calls(const QString& log) {
    QFile file(log);
    // A log that was never written, as when no portal runs, reads as no calls at all. That matches
    // the empty method list expected for that row.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList Methods(const QStringList& calls) {
    QStringList methods;
    // Keeps the first word of each line, so a line that begins "Screenshot" and goes on with its
    // options gives "Screenshot".
    for (const QString& call : calls) methods << call.section(QLatin1Char(' '), 0, 0);
    return methods;
}

// The sentences shown in message boxes over the main window; the boxes are closed.
QStringList ToldSentences(Form1& f) {
    QStringList told;
    // Only shown boxes that are children of the main window count. Each is closed once read, so it
    // cannot turn up again in a later check.
    for (QMessageBox* box : f.findChildren<QMessageBox*>()) {
        if (!box->isVisible()) continue;
        told << box->text();
        box->close();
    }
    return told;
}

// CRC-32 as PNG chunks carry it.
quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // Works one bit at a time with the reflected polynomial. 0u - (crc & 1) is all ones when
        // the low bit is set and zero otherwise, so the XOR applies only then, with no branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    // Starts from all ones and inverts at the end, as the PNG chunk checksum requires.
    return ~crc;
}

QByteArray BigEndian(quint32 v) {
    // Most significant byte first, as PNG stores lengths and sizes: 480 gives the bytes 00 00 01
    // E0.
    return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v);
}

// A PNG that declares `size` and holds a few bytes of pixels: no reader should believe it.
QByteArray PngDeclaring(QSize size) {
    // Each chunk is its data length, then its type and data, then the CRC over type and data
    // alone. An empty IEND therefore has length zero and a checksum over its four type letters
    // only.
    auto chunk = [](const QByteArray& type, const QByteArray& data) {
        const QByteArray body = type + data;
        return BigEndian(data.size()) + body + BigEndian(Crc32(body));
    };
    // The declared width and height come first, each as four big-endian bytes. This puts 60000 x
    // 60000 into the header while the data chunk stays a few bytes long.
    const QByteArray header =
        BigEndian(size.width()) + BigEndian(size.height()) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + chunk("IEND", {});
}

QString FileUri(const QByteArray& path) {
    return QStringLiteral("file://") + QString::fromLatin1(path.toPercentEncoding("/"));
}

// A picture of one colour but for a few pixels that tell its corners and middle.
QImage MarkedImage(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x40, 0x60));
    image.setPixel(0, 0, 0xFF0000);
    image.setPixel(size.width() - 1, 0, 0x00FF00);
    // Four marks on a plain fill. At 640 x 480 the middle one lands at (321, 241). The read-back
    // test checks these same points plus one plain pixel.
    image.setPixel(size.width() / 2 + 1, size.height() / 2 + 1, 0x0000FF);
    image.setPixel(size.width() - 1, size.height() - 1, 0xFFFFFF);
    return image;
}

}  // namespace

// Drives the program's portal capture against a FakePortal on a private session bus that is
// started once for the whole run. Each case gets a fresh call log through NextLog and starts its
// own FakePortal with a scenario. It captures either through the main window's button or through a
// PortalCapture set as that window's capture source. It then checks the logged portal methods,
// whether the windows are shown, the picked colour, the clipboard and the message boxes left
// behind.
class PortalCaptureTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Owns the private bus for the whole run. cleanupTestCase ends it after the last case.
    std::unique_ptr<PrivateBus> bus_;
    // Counts the logs handed out so each case gets a file of its own: the first is calls1.log, the
    // next calls2.log.
    int run_ = 0;

    QString NextLog() { return dir_.filePath(QStringLiteral("calls%1.log").arg(++run_)); }

  private slots:
    // A bus of the test's own without service activation: no real portal can start on it.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        bus_ = std::make_unique<PrivateBus>(dir_.filePath(QStringLiteral("bus.conf")),
                                            dir_.filePath(QStringLiteral("bus")));
        QVERIFY2(!bus_->Address().isEmpty(), "dbus-daemon did not start");
        // Set before the first sessionBus() call below, since the default session connection is
        // made from the environment's address when it is first used.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus_->Address());
        qputenv("XDG_SESSION_TYPE", "wayland");
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        // With the session type set to wayland, later cases that press the main window's button
        // are expected to go through the portal.
        QVERIFY(WaylandSession());
    }

    void cleanupTestCase() { bus_.reset(); }

    void theSessionDecidesHowToCapture_data() {
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<bool>("wayland");
        QTest::newRow("x11") << QByteArray("x11") << QByteArray() << false;
        QTest::newRow("nothing said") << QByteArray() << QByteArray() << false;
        QTest::newRow("wayland") << QByteArray("wayland") << QByteArray() << true;
        // A session type that is not wayland still counts as Wayland when WAYLAND_DISPLAY is set,
        // as this row expects.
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
        // Both variables are restored before the comparison. A failing QCOMPARE returns from the
        // function and would otherwise leave the changed values for the cases after it.
        qputenv("XDG_SESSION_TYPE", keptType);
        qputenv("WAYLAND_DISPLAY", keptDisplay);
        QCOMPARE(found, wayland);
        // Checked apart from the session rows: the test platform must still allow windows to be
        // placed, whatever the session variables said.
        QVERIFY(!CannotPlaceWindows());  // the offscreen platform places its windows
    }

    // The whole road with the program's own choice of source: the portal's snapshot in Form2,
    // the clipboard, a press to the device pixel, and the portal's file left where it was.
    void aSnapshotFromThePortalIsPickedToTheDevicePixel() {
        const QString png = dir_.filePath(QStringLiteral("portal snapshot.png"));
        const QImage image = WriteDesktopPng(png);
        QVERIFY(!image.isNull());
        const QString log = NextLog();
        // The scenario asks the fake portal to answer Screenshot with this file.
        FakePortal portal(log, {QStringLiteral("snapshot"), png});
        QVERIFY(portal.Ready());

        Form1 f;
        f.show();
        // Set to text first, so the clipboard image compared below can only have come from this
        // capture.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        // Form2 shows only once the portal has answered and the image has been read, hence polling
        // with a ten-second limit.
        QTRY_VERIFY_WITH_TIMEOUT(LoadedForm2() && LoadedForm2()->isVisible(), 10000);
        Form2* form2 = LoadedForm2();
        QVERIFY(!f.isVisible());
        const QStringList calls = Calls(log);
        QCOMPARE(Methods(calls), QStringList{QStringLiteral("Screenshot")});
        // The request must be non-interactive and carry this handle token, as the fake portal
        // logged it.
        QVERIFY2(calls[0].contains(QLatin1String("interactive=0")), qPrintable(calls[0]));
        QVERIFY2(calls[0].contains(QLatin1String("handle_token=pigmik")), qPrintable(calls[0]));

        const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
        // The picture keeps the screen's ratio, so its logical size matches the desktop while its
        // pixels stay device pixels.
        QCOMPARE(form2->Picture1->Image().devicePixelRatio(), ratio);
        QCOMPARE(Pixels(form2->Picture1->Image()), image);
        QCOMPARE(Pixels(QGuiApplication::clipboard()->image()), image);

        // At ratio 2 with a 1600 x 1200 image this is device pixel (1597, 601). Its odd
        // coordinates fall inside a logical pixel, not on its edge.
        const QPoint pixel(image.width() - 3, image.height() / 2 + 1);  // odd at 2×
        // Aims at the centre of that device pixel: (1597.5 / 2, 601.5 / 2) = (798.75, 300.75).
        // Rounding anywhere in the mapping would land on a neighbour and change the expected
        // colour.
        const QPointF pos((pixel.x() + 0.5) / ratio, (pixel.y() + 0.5) / ratio);
        QMouseEvent press(QEvent::MouseButtonPress, pos, form2->Picture1->mapToGlobal(pos),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(form2->Picture1, &press);
        const ColorValue expected = PixelColor(pixel.x(), pixel.y());
        QCOMPARE(f.PickedColor, expected);
        // The first value field shows the colour as its decimal number.
        QCOMPARE(f.Text2[0]->text(), QString::number(expected));
        QVERIFY(f.isVisible());
        QVERIFY(!form2->isVisible());
        QVERIFY(!f.Capture().Waiting());
        QVERIFY(QFile::exists(png));  // the portal's file is not ours to remove
        QCOMPARE(ToldSentences(f), QStringList());
    }

    // Every other answer: the compositor's own pick, or the main window back unchanged with a
    // sentence saying why (none for the user's cancel). The main window stays hidden until then.
    // Files a portal may well send that were refused before: the largest snapshot the program
    // takes, and a name that is not UTF-8. Read on a worker: the event loop goes on meanwhile.
    void unusualSnapshotsAreReadBesideTheEventLoop_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("a name that is not UTF-8") << QSize(640, 480) << QByteArray("\xFF\xFE.png");
        QTest::newRow("8K beside 4K") << QSize(15360, 4320) << QByteArray("wide.png");
        QTest::newRow("two 8K screens") << QSize(16384, 8192) << QByteArray("largest.png");
    }

    void unusualSnapshotsAreReadBesideTheEventLoop() {
        QFETCH(QSize, size);
        QFETCH(QByteArray, name);
        const QImage image = MarkedImage(size);
        const QString written = dir_.filePath(QStringLiteral("written.png"));
        QImageWriter writer(written);
        writer.setQuality(90);  // quick: the test is not about compression
        QVERIFY(writer.write(image));
        // Built from raw bytes because the row's name need not be valid UTF-8, and so may have no
        // faithful QString form. The file is written under a plain name and then renamed with the
        // POSIX call, which takes bytes.
        const QByteArray path = QFile::encodeName(dir_.path()) + '/' + name;
        QVERIFY(::rename(QFile::encodeName(written).constData(), path.constData()) == 0);
        const QString log = NextLog();
        FakePortal fake(log, {QStringLiteral("uri"), FileUri(path)});
        QVERIFY(fake.Ready());

        // Turns of the event loop, counted from the portal's answer on: a zero timer runs once a
        // turn. The answer is heard on the bus as the program hears it.
        int turns = -1;
        qint64 longestGapMs = 0;
        QElapsedTimer gap;
        QTimer turn;
        turn.setInterval(0);
        // turns stays at -1 until the Response is heard, so ticks before the answer are not
        // counted. After that, each tick adds one, and gap.restart() gives the time since the
        // previous tick, of which the longest is kept.
        connect(&turn, &QTimer::timeout, this, [&] {
            if (turns < 0) return;
            ++turns;
            longestGapMs = std::max(longestGapMs, gap.restart());
        });
        turn.start();
        ResponseHeard heard([&] {
            turns = 0;
            gap.start();
        });
        // Listens on any sender and path for the Request interface's Response signal, so the test
        // hears the same signal the program waits for.
        QVERIFY(QDBusConnection::sessionBus().connect(
            QString(), QString(), QStringLiteral("org.freedesktop.portal.Request"),
            QStringLiteral("Response"), &heard, SLOT(Heard())));

        PortalCapture portal;
        std::optional<CaptureResult> result;
        int turnsAtAnswer = -1;
        portal.Start([&](CaptureResult r) {
            // Records how many loop turns passed between the Response and the result. More than
            // zero means the event loop kept running while the file was read.
            turnsAtAnswer = turns;
            result = std::move(r);
        });
        // A minute allows for the largest row: 16384 x 8192 is 134,217,728 pixels, which is 512
        // MiB at four bytes each.
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 60000);
        // Disconnected before the checks, because their early return on failure would otherwise
        // skip it.
        QDBusConnection::sessionBus().disconnect(QString(), QString(),
                                                 QStringLiteral("org.freedesktop.portal.Request"),
                                                 QStringLiteral("Response"), &heard, SLOT(Heard()));
        QVERIFY(std::holds_alternative<Snapshot>(*result));
        const QImage read = Pixels(std::get<Snapshot>(*result).image);
        QCOMPARE(read.size(), size);
        // The four marks and one plain pixel at (5, 7) check the corners, the middle and the fill,
        // not only the size.
        for (const QPoint p : {QPoint(0, 0), QPoint(size.width() - 1, 0),
                               QPoint(size.width() / 2 + 1, size.height() / 2 + 1),
                               QPoint(size.width() - 1, size.height() - 1), QPoint(5, 7)})
            QCOMPARE(read.pixel(p), image.pixel(p));
        QVERIFY2(turnsAtAnswer > 0, "the file was read inside the event loop's turn");
        // Reported only; the longest gap is not checked.
        qInfo("%d turns of the event loop while the %dx%d file was read; longest gap %lld ms",
              turnsAtAnswer, size.width(), size.height(), longestGapMs);
        ::unlink(path.constData());
    }

    void everyOtherAnswerEndsInTheMainWindow_data() {
        QTest::addColumn<QStringList>("scenario");
        QTest::addColumn<int>("patienceMs");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<ColorValue>("picked");  // -1: the colour stays
        QTest::addColumn<QString>("told");
        const QString snapshot = QStringLiteral("Screenshot");
        const QString pick = QStringLiteral("PickColor");
        const int patience = PortalCapture::kPatienceMs;
        // Components are scaled by 255 and rounded: 0.2, 0.4 and 0.6 give 51, 102 and 153, and 0.5
        // gives 127.5, rounded to 128 in the rows that use it.
        QTest::newRow("refused, the compositor picks")
            << QStringList{"refuse", "0.2,0.4,0.6"} << patience << QStringList{snapshot, pick}
            << ComposeColor(51, 102, 153) << QString();
        QTest::newRow("no Screenshot method, the compositor picks")
            << QStringList{"missing", "1,0,0.5"} << patience << QStringList{pick}
            << ComposeColor(255, 0, 128) << QString();
        QTest::newRow("cancelled by the user in a dialog")
            << QStringList{"cancel", "2500"} << patience << QStringList{snapshot} << -1
            << QString();
        // KWin 5.27: "cancelled" before anyone could have seen anything.
        QTest::newRow("declined at once, the compositor picks")
            << QStringList{"decline", "0.2,0.4,0.6"} << patience << QStringList{snapshot, pick}
            << ComposeColor(51, 102, 153) << QString();
        // A decline with no colour given for the follow-up pick ends in the refusal sentence.
        QTest::newRow("declined at once, and no pick either")
            << QStringList{"decline"} << patience << QStringList{snapshot, pick} << -1
            << PortalCapture::RefusedText();
        QTest::newRow("declined at once, the user cancels the pick")
            << QStringList{"cancel", "0"} << patience << QStringList{snapshot, pick} << -1
            << QString();
        QTest::newRow("code 3, the compositor picks")
            << QStringList{"code", "3", "0.2,0.4,0.6"} << patience << QStringList{snapshot, pick}
            << ComposeColor(51, 102, 153) << QString();
        // 4294967295 is the largest unsigned 32-bit response code, and it is expected to behave
        // like code 3.
        QTest::newRow("code 0xFFFFFFFF, the compositor picks")
            << QStringList{"code", "4294967295", "0.2,0.4,0.6"} << patience
            << QStringList{snapshot, pick} << ComposeColor(51, 102, 153) << QString();
        // The expected outcome equals a plain refusal followed by the compositor's pick, so the
        // foreign answer must change nothing.
        QTest::newRow("an answer from another sender is not the portal's")
            << QStringList{"impostor", "0.2,0.4,0.6"} << patience << QStringList{snapshot, pick}
            << ComposeColor(51, 102, 153) << QString();
        // Clamped before scaling: 1.5 becomes 255, -0.2 becomes 0 and 0.5 becomes 128.
        QTest::newRow("components out of range are clamped")
            << QStringList{"refuse", "1.5,-0.2,0.5"} << patience << QStringList{snapshot, pick}
            << ComposeColor(255, 0, 128) << QString();
        // A colour that is not three numbers is no colour: the user is told, nothing is made up.
        for (const char* kind : {"struct-of-structs", "integers", "nan", "infinite", "two", "four",
                                 "array", "text", "double"}) {
            // Each malformed kind gets a row named after it. All of them expect no colour change
            // and the refusal sentence.
            QTest::addRow("a pick of %s", kind)
                << QStringList{"pick", kind} << patience << QStringList{snapshot, pick} << -1
                << PortalCapture::RefusedText();
        }
        QTest::newRow("an error") << QStringList{"error"} << patience << QStringList{snapshot, pick}
                                  << -1 << PortalCapture::RefusedText();
        QTest::newRow("no portal")
            << QStringList() << patience << QStringList() << -1 << PortalCapture::NoPortalText();
        QTest::newRow("the portal quits mid-request")
            << QStringList{"vanish"} << patience << QStringList{snapshot} << -1
            << PortalCapture::VanishedText();
        // A patience of 1500 ms keeps the row short. Once it runs out, the program is expected to
        // send Close on the request, which the log must show.
        QTest::newRow("no answer")
            << QStringList{"silent"} << 1500 << QStringList{snapshot, "Close"} << -1
            << PortalCapture::NoAnswerText();
        // Files that are no picture, or not files at all: refused without blocking.
        const QByteArray fifo = QFile::encodeName(dir_.filePath(QStringLiteral("fifo.png")));
        ::unlink(fifo.constData());
        // mkfifo fails on a name that already exists, hence the unlink just before.
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
        const QByteArray link = QFile::encodeName(dir_.filePath(QStringLiteral("link.png")));
        ::unlink(link.constData());
        QVERIFY(::symlink(fifo.constData(), link.constData()) == 0);
        const QString truncated = dir_.filePath(QStringLiteral("truncated.png"));
        QVERIFY(MarkedImage(QSize(300, 200)).save(truncated));
        // Halving the file keeps a valid start and cuts off the rest.
        QVERIFY(QFile::resize(truncated, QFileInfo(truncated).size() / 2));
        const QString huge = dir_.filePath(QStringLiteral("huge.png"));
        QFile hugeFile(huge);
        QVERIFY(hugeFile.open(QIODevice::WriteOnly));
        // Declares 60000 x 60000, that is 3.6 billion pixels, over a few bytes of data.
        hugeFile.write(PngDeclaring(QSize(60000, 60000)));
        hugeFile.close();
        const QList<std::pair<const char*, QString>> unreadable{
            {"a missing file", FileUri("/nonexistent/pigmik.png")},
            {"a FIFO", FileUri(fifo)},
            {"a link to a FIFO", FileUri(link)},
            {"a device", FileUri("/dev/zero")},
            {"a directory", FileUri(QFile::encodeName(dir_.path()))},
            {"a truncated PNG", FileUri(QFile::encodeName(truncated))},
            {"a PNG of 60000 x 60000", FileUri(QFile::encodeName(huge))},
            {"an http URI", QStringLiteral("http://localhost/pigmik.png")},
            {"a data URI", QStringLiteral("data:image/png;base64,iVBORw0KGgo=")},
            {"a relative URI", QStringLiteral("pigmik.png")},
            {"another host's file", QStringLiteral("file://elsewhere/tmp/pigmik.png")},
            {"no URI", QString()},
        };
        // The fake portal answers twice. The test's final check that the callback ran exactly once
        // is what this row exercises.
        QTest::newRow("two answers, one capture")
            << QStringList{"twice", FileUri("/nonexistent/pigmik.png")} << patience
            << QStringList{snapshot} << -1 << PortalCapture::UnreadableText();
        for (const auto& [what, uri] : unreadable) {
            QTest::newRow(what) << QStringList{"uri", uri} << patience << QStringList{snapshot}
                                << -1 << PortalCapture::UnreadableText();
        }
    }

    void everyOtherAnswerEndsInTheMainWindow() {
        QFETCH(QStringList, scenario);
        QFETCH(int, patienceMs);
        QFETCH(QStringList, methods);
        QFETCH(ColorValue, picked);
        QFETCH(QString, told);
        const QString log = NextLog();
        std::unique_ptr<FakePortal> fake;
        // An empty scenario is the "no portal" row: no FakePortal starts, so nothing answers on
        // the bus and no log is written.
        if (!scenario.isEmpty()) {
            fake = std::make_unique<FakePortal>(log, scenario);
            QVERIFY(fake->Ready());
        }

        Form1 f;
        PortalCapture portal;
        portal.SetPatience(patienceMs);
        bool hiddenAtAnswer = false;
        int answers = 0;
        // Puts this PortalCapture behind the main window's button, so the row's patience applies
        // while the window still drives the capture.
        f.Capture().SetCaptureSource([&](CaptureReply reply) {
            // reply is copied into the callback because the result arrives after this outer lambda
            // has returned. hiddenAtAnswer is read before reply runs, since the window is expected
            // to be visible again afterwards.
            portal.Start([&, reply](CaptureResult result) {
                hiddenAtAnswer = !f.isVisible();
                ++answers;
                reply(std::move(result));
            });
        });
        f.show();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        const ColorValue before = f.PickedColor;
        // Kept to confirm that rows without a colour leave every value field as it was.
        const QStringList valuesBefore = ValueTexts(f);

        QTest::mouseClick(f.Command4, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(answers > 0, 10000);
        QVERIFY(hiddenAtAnswer);
        QVERIFY(f.isVisible());
        QVERIFY(!LoadedForm2() || !LoadedForm2()->isVisible());
        QVERIFY(!f.Capture().Waiting());
        // Polled because the fake portal writes its log on its own, possibly after the answer has
        // arrived.
        QTRY_COMPARE(Methods(Calls(log)), methods);
        QCOMPARE(ToldSentences(f), told.isEmpty() ? QStringList() : QStringList{told});
        if (picked < 0) {
            QCOMPARE(f.PickedColor, before);
            QCOMPARE(ValueTexts(f), valuesBefore);
        } else {
            QCOMPARE(f.PickedColor, picked);
            // The second value field shows the colour as hex RRGGBB: 51, 102 and 153 appear as
            // 336699.
            QCOMPARE(f.Text2[1]->text(), QString::asprintf("%02X%02X%02X", GetRed(picked),
                                                           GetGreen(picked), GetBlue(picked)));
        }
        // No row here gives a snapshot, so the text placed on the clipboard before must survive.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        // Waits a further 300 ms so that a late second answer, as in the "two answers" row, would
        // be counted.
        QTest::qWait(300);
        QCOMPARE(answers, 1);  // once, and nothing comes after it
    }
};

// Creates the application and runs every private slot, with each _data slot feeding its test's
// rows.
QTEST_MAIN(PortalCaptureTest)
#include "test_portal_capture.moc"

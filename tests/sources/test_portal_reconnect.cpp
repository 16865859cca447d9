// "Захват" on a Wayland session whose bus was not there when the program started, or went away
// and came back: each capture connects anew when it must, however often that happens, and a bus
// that takes the connection and never answers is given up quickly.
#include <sys/socket.h>
#include <sys/un.h>

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

#include "PortalCapture.h"
#include "PortalStandIn.h"

namespace {

// What one capture answered: a colour as RRGGBB, or the sentence of a refusal.
QString Answer(PortalCapture& portal) {
    std::optional<CaptureResult> result;
    portal.Start([&](CaptureResult r) { result = std::move(r); });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 20000)) return QStringLiteral("none");
    if (const auto* color = std::get_if<ColorValue>(&*result))
        return QString::asprintf("%02X%02X%02X", GetRed(*color), GetGreen(*color), GetBlue(*color));
    if (const auto* no = std::get_if<NoCapture>(&*result)) return no->why;
    return QStringLiteral("a snapshot");
}

}  // namespace

class PortalReconnectTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString socket_;

    QString Socket() const { return dir_.filePath(QStringLiteral("bus")); }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The session's bus is named but not there yet.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(Socket()));
        qputenv("XDG_SESSION_TYPE", "wayland");
    }

    void theBusIsFoundWheneverItIsThere() {
        PortalCapture portal;
        QCOMPARE(Answer(portal), PortalCapture::NoPortalText());
        QCOMPARE(Answer(portal), PortalCapture::NoPortalText());
        for (int round = 0; round < 3; ++round) {
            {
                PrivateBus bus(dir_.filePath(QStringLiteral("bus.conf")), Socket());
                QVERIFY(!bus.Address().isEmpty());
                FakePortal fake(dir_.filePath(QStringLiteral("calls.log")),
                                {QStringLiteral("refuse"), QStringLiteral("0.2,0.4,0.6")});
                QVERIFY(fake.Ready());
                QCOMPARE(Answer(portal), QStringLiteral("336699"));
                QCOMPARE(Answer(portal), QStringLiteral("336699"));  // on the same connection
            }
            QFile::remove(Socket());
            // Once the portal client's connection has seen the bus end: a call on a connection
            // whose bus died a moment ago can abort inside Qt 6.4's D-Bus module (a libdbus
            // assertion while adding a match rule), which is not what this is about.
            QTRY_VERIFY(!QDBusConnection(QStringLiteral("pigmik-portal")).isConnected());
            QCOMPARE(Answer(portal), PortalCapture::NoPortalText());
            QCOMPARE(Answer(portal), PortalCapture::NoPortalText());
        }
    }

    // Takes connections, never says a word.
    void aSilentBusIsGivenUpQuickly() {
        const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(server >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(Socket());
        QFile::remove(Socket());
        std::memcpy(address.sun_path, path.constData(), path.size());
        QVERIFY(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        QVERIFY(::listen(server, 16) == 0);
        PortalCapture portal;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Answer(portal), PortalCapture::NoPortalText());
        QVERIFY2(clock.elapsed() < 10000, QByteArray::number(clock.elapsed()));
        ::close(server);
        QFile::remove(Socket());
    }
};

QTEST_MAIN(PortalReconnectTest)
#include "test_portal_reconnect.moc"

// A session bus and a desktop portal of the test's own (tests/support/fake_portal.py): no real
// portal can start on the bus, and both are stopped when they go out of scope.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// A dbus-daemon without service activation, listening on `socket`.
class PrivateBus {
  public:
    PrivateBus(const QString& config, const QString& socket) {
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                       "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                       "busconfig.dtd\">\n<busconfig><type>session</type>"
                       "<listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                       "<policy context=\"default\"><allow send_destination=\"*\" "
                       "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                       "</policy></busconfig>\n")
                       .arg(socket)
                       .toUtf8());
        file.close();
        process_.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (process_.waitForReadyRead(10000)) address_ = process_.readLine().trimmed();
    }
    ~PrivateBus() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    // Empty when the bus did not start.
    QByteArray Address() const { return address_; }

  private:
    QProcess process_;
    QByteArray address_;
};

// The stand-in portal, one scenario a run, on the bus DBUS_SESSION_BUS_ADDRESS names.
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

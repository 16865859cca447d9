#include "PortalCapture.h"

#include "PortalFile.h"
#include "SessionBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kTakeSnapshot = QStringLiteral("Screenshot");
const QString kPickColor = QStringLiteral("PickColor");

// Where the portal will answer a request made with a token: the path is fixed by the caller's
// bus name, so the answer cannot slip past before we listen.
QString RequestPath(const QDBusConnection& bus, const QString& token) {
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

// The portal's colour: three doubles from 0 to 1. Anything else (another type, a component
// that is not a number) is no colour: reading it as one would make a colour up.
std::optional<ColorValue> ReadColor(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) return std::nullopt;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("(ddd)")) return std::nullopt;
    double rgb[3] = {0, 0, 0};
    argument.beginStructure();
    for (double& c : rgb) argument >> c;
    argument.endStructure();
    if (!std::all_of(std::begin(rgb), std::end(rgb), [](double c) { return std::isfinite(c); }))
        return std::nullopt;
    auto level = [](double c) -> Level {
        return static_cast<Level>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
    };
    return ComposeColor(level(rgb[0]), level(rgb[1]), level(rgb[2]));
}

// The snapshot as the program's windows show it: device pixels over the whole desktop.
QImage DesktopSnapshot(QImage image) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (image.isNull() || !screen) return image;
    const int width = screen->virtualGeometry().width();
    if (width > 0 && image.width() > width) image.setDevicePixelRatio(qreal(image.width()) / width);
    return image;
}

}  // namespace

PortalCapture::PortalCapture(QObject* parent)
    : QObject(parent), bus_(QDBusConnection::sessionBus()) {
    patience_.setSingleShot(true);
    patience_.setInterval(kPatienceMs);
    connect(&patience_, &QTimer::timeout, this, [this] {
        // Withdraw the request so that a dialog left open does not answer into nothing.
        if (!requestPath_.isEmpty())
            bus_.asyncCall(QDBusMessage::createMethodCall(kService, requestPath_, kRequest,
                                                          QStringLiteral("Close")));
        GiveUp(NoAnswerText());
    });
    watcher_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { GiveUp(VanishedText()); });
}

QString PortalCapture::NoPortalText() {
    return QStringLiteral("Захват недоступен: в сеансе нет портала рабочего стола.");
}
QString PortalCapture::RefusedText() {
    return QStringLiteral("Захват недоступен: портал рабочего стола отказал.");
}
QString PortalCapture::VanishedText() {
    return QStringLiteral("Захват прерван: портал рабочего стола закрылся.");
}
QString PortalCapture::NoAnswerText() {
    return QStringLiteral("Захват прерван: портал рабочего стола не ответил.");
}
QString PortalCapture::UnreadableText() {
    return QStringLiteral("Захват недоступен: снимок экрана не читается.");
}

void PortalCapture::Start(CaptureReply reply) {
    reply_ = nullptr;  // a request still open is dropped unanswered
    Finish(NoCapture{});
    reply_ = std::move(reply);
    if (!bus_.isConnected()) {
        // The bus may have come up (or come back) since the program started. A bus that takes the
        // connection and never answers would hold the window for half a minute, so it is asked
        // first with a short patience. The toolkit keeps a failed connection under its name and
        // would hand it back: the old one is let go first.
        const QString name = QStringLiteral("pigmik-portal");
        QDBusConnection::disconnectFromBus(name);
        if (SessionBusSilent(kBusProbeMs)) return GiveUp(NoPortalText());
        bus_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        if (!bus_.isConnected()) return GiveUp(NoPortalText());
    }
    watcher_.setConnection(bus_);
    watcher_.setWatchedServices({kService});
    patience_.start();
    Ask(kTakeSnapshot);
}

void PortalCapture::Ask(const QString& method) {
    method_ = method;
    asked_.start();
    const int serial = ++serial_;
    const QString token = QStringLiteral("pigmik%1").arg(serial);
    Listen(RequestPath(bus_, token));
    QVariantMap options{{QStringLiteral("handle_token"), token}};
    if (method == kTakeSnapshot) options.insert(QStringLiteral("interactive"), false);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kScreenshot, method);
    call << QString() << options;  // no parent window: a Wayland client cannot name one here
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call, kPatienceMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, method, serial](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                Answered(method, serial, *done);
            });
}

void PortalCapture::Listen(const QString& requestPath) {
    if (!requestPath_.isEmpty())
        bus_.disconnect(kService, requestPath_, kRequest, QStringLiteral("Response"), this,
                        SLOT(Response(uint, QVariantMap)));
    requestPath_ = requestPath;
    if (!requestPath_.isEmpty())
        bus_.connect(kService, requestPath_, kRequest, QStringLiteral("Response"), this,
                     SLOT(Response(uint, QVariantMap)));
}

void PortalCapture::Answered(const QString& method, int serial, const QDBusPendingCall& call) {
    if (!reply_ || serial != serial_) return;  // finished meanwhile, or superseded
    const QDBusPendingReply<QDBusObjectPath> handle = call;
    if (handle.isError()) {
        switch (handle.error().type()) {
            case QDBusError::ServiceUnknown:
                return GiveUp(NoPortalText());
            case QDBusError::NoReply:
                // Also what the bus says when the portal quits without answering.
                if (!bus_.interface()->isServiceRegistered(kService)) return GiveUp(VanishedText());
                return GiveUp(NoAnswerText());
            case QDBusError::Timeout:
            case QDBusError::TimedOut:
                return GiveUp(NoAnswerText());
            case QDBusError::Disconnected:
                return GiveUp(VanishedText());
            default:
                // A portal without the Screenshot method, or one that will not take snapshots
                // for us, may still let the compositor pick the colour.
                if (method == kTakeSnapshot) return Ask(kPickColor);
                return GiveUp(RefusedText());
        }
    }
    // Portals older than the handle token answer on a path of their own choosing.
    if (handle.value().path() != requestPath_) Listen(handle.value().path());
}

void PortalCapture::Response(uint code, const QVariantMap& results) {
    if (!reply_ || method_.isEmpty()) return;  // nothing asked, or the answer already taken
    switch (code) {
        case 0:
            break;
        case 1:
            // A Screenshot that asks nothing of the user is "cancelled" within moments by
            // desktops that will not take one for us (KWin 5.27); the compositor may still pick.
            // A cancel that comes later is a person's, from a permission dialog.
            if (method_ == kTakeSnapshot && asked_.elapsed() < kDeclinedWithinMs)
                return Ask(kPickColor);
            return Finish(NoCapture{});  // the user cancelled
        default:
            if (method_ == kTakeSnapshot) return Ask(kPickColor);
            return GiveUp(RefusedText());
    }
    if (method_ == kPickColor) {
        const std::optional<ColorValue> color = ReadColor(results.value(QStringLiteral("color")));
        if (!color) return GiveUp(RefusedText());
        return Finish(*color);
    }
    // The file belongs to the portal (or the user's pictures folder): it is read, never removed.
    // It is read on a worker: it may be huge, or not a file at all. The request is over, so
    // neither a second answer nor the portal quitting counts now; the give-up timer still does.
    const QByteArray file = LocalFileOfUri(results.value(QStringLiteral("uri")).toString());
    if (file.isEmpty()) return GiveUp(UnreadableText());
    method_.clear();
    Listen({});
    watcher_.setWatchedServices({});
    ReadImageFileAside(file, this, [this, serial = ++serial_](QImage snapshot) {
        if (!reply_ || serial != serial_) return;  // given up meanwhile, or a new capture
        if (snapshot.isNull()) return GiveUp(UnreadableText());
        Finish(DesktopSnapshot(std::move(snapshot)));
    });
}

void PortalCapture::GiveUp(const QString& why) {
    Finish(NoCapture{why});
}

void PortalCapture::Finish(CaptureResult result) {
    patience_.stop();
    watcher_.setWatchedServices({});
    Listen({});
    method_.clear();
    ++serial_;
    if (!reply_) return;
    const CaptureReply reply = std::exchange(reply_, nullptr);
    reply(std::move(result));
}

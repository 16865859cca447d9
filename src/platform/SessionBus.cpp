#include "SessionBus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";

// The session bus's address: the variable's, else the per-user socket libdbus looks for.
QByteArray SessionBusAddress() {
    const QByteArray address = qgetenv(kAddressVariable);
    if (!address.isEmpty()) return address;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat status {};
    if (runtime.isEmpty() || ::stat((runtime + "/bus").constData(), &status) != 0 ||
        !S_ISSOCK(status.st_mode)) {
        return {};
    }
    return "unix:path=" + runtime + "/bus";
}

// One socket address of a D-Bus address entry ("unix:path=/run/user/1000/bus,guid=…");
// nothing for other transports.
std::optional<sockaddr_un> UnixSocket(const QByteArray& entry, socklen_t* length) {
    if (!entry.startsWith("unix:")) return std::nullopt;
    for (const QByteArray& pair : entry.mid(5).split(',')) {
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = pair.left(equals);
        if (equals < 0 || (key != "path" && key != "abstract")) continue;
        const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(equals + 1));
        sockaddr_un socket{};
        socket.sun_family = AF_UNIX;
        const size_t offset = key == "abstract" ? 1 : 0;  // abstract names start with a NUL
        if (value.isEmpty() || size_t(value.size()) + offset >= sizeof socket.sun_path) break;
        std::memcpy(socket.sun_path + offset, value.constData(), value.size());
        *length =
            socklen_t(offsetof(sockaddr_un, sun_path) + offset + value.size() + (offset ? 0 : 1));
        return socket;
    }
    return std::nullopt;
}

enum class Probe { Answers, Silent, Unreachable };

// Connects and starts the bus's authentication; any reply at all is an answer.
Probe Ask(const sockaddr_un& address, socklen_t length, int ms) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Probe::Unreachable;
    QElapsedTimer clock;
    clock.start();
    Probe result = Probe::Unreachable;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        const std::string hello = std::string(1, '\0') + "AUTH EXTERNAL " +
                                  QByteArray::number(::getuid()).toHex().toStdString() + "\r\n";
        if (::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) == ssize_t(hello.size())) {
            result = Probe::Silent;
            pollfd reply{fd, POLLIN, 0};
            int left;
            while ((left = ms - int(clock.elapsed())) > 0) {
                const int ready = ::poll(&reply, 1, left);
                if (ready < 0 && errno == EINTR) continue;
                if (ready > 0)
                    result = Probe::Answers;  // a line, or the bus hanging up: both quick
                break;
            }
        }
    } else if (errno == EAGAIN) {
        result = Probe::Silent;  // its queue of connections is full: nobody takes them
    }
    ::close(fd);
    return result;
}

QByteArray keptAddress;
bool guarding = false;

}  // namespace

bool SessionBusSilent(int ms) {
    // libdbus tries the entries in order and takes the first that connects.
    for (const QByteArray& entry : SessionBusAddress().split(';')) {
        socklen_t length = 0;
        const std::optional<sockaddr_un> address = UnixSocket(entry, &length);
        if (!address) {
            if (entry.isEmpty()) continue;
            return false;  // a transport this cannot ask
        }
        switch (Ask(*address, length, ms)) {
            case Probe::Answers:
                return false;
            case Probe::Silent:
                return true;
            case Probe::Unreachable:
                break;
        }
    }
    return false;
}

void GuardAgainstSilentSessionBus(int ms) {
    if (!SessionBusSilent(ms)) return;
    std::fputs(
        "Пигмик: сеансовая шина D-Bus не отвечает; программа работает без неё и без "
        "поддержки специальных возможностей.\n",
        stderr);
    // An address the toolkit fails on at once: its first connection to the session bus fails and
    // stays failed for the whole run, so nothing in it waits on the silent bus.
    keptAddress = qgetenv(kAddressVariable);
    guarding = true;
    qputenv(kAddressVariable, "unix:path=/dev/null");
}

void FinishSessionBusGuard() {
    if (!guarding) return;
    guarding = false;
    QDBusConnection::sessionBus();  // the failed connection, kept from now on
    // Programs the user starts from here (a browser for a link) get the session's own address.
    if (keptAddress.isEmpty()) {
        qunsetenv(kAddressVariable);
    } else {
        qputenv(kAddressVariable, keptAddress);
    }
}

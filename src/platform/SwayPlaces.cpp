/*
 * Talks to sway over the socket named by SWAYSOCK to find where a floating window of this process
 * sits, to move it by container id, to place one window clear of another, and to move an X11
 * fullscreen window to a chosen output. Each query opens its own Socket, writes one framed request
 * and reads the framed answer, and every read waits at most kAnswerWaitMs. Sway has not placed a
 * window yet when it is just shown, so PutBack, PlaceBeside and FillOutput retry through Poll
 * until the window turns up or the tries run out. Beside is plain geometry and asks sway nothing.
 */
#include "SwayPlaces.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>

#include "WindowSystem.h"

namespace sway_places {
namespace {

// Values written into the header's type field.
constexpr std::uint32_t kRunCommand = 0;
constexpr std::uint32_t kGetOutputs = 3;
constexpr std::uint32_t kGetTree = 4;
constexpr int kAnswerWaitMs = 500;  // sway answers at once; a hung compositor must not hang us
const char kMagic[] = "i3-ipc";
// Six magic bytes, then the payload's length and the message type, each four bytes in this
// machine's byte order.
constexpr int kHeader = 6 + 4 + 4;

class Socket {
  public:
    // A failed connection leaves fd_ at -1, and then every Ask returns empty.
    Socket() {
        const QByteArray path = qgetenv("SWAYSOCK");
        sockaddr_un address{};
        // The path must leave one byte spare: the address is zero-filled and passed whole to
        // connect, so that byte ends the name.
        if (path.isEmpty() || path.size() >= static_cast<int>(sizeof address.sun_path)) return;
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // One request and its answer's payload; empty on any failure.
    QByteArray Ask(std::uint32_t type, const QByteArray& payload) {
        if (fd_ < 0) return {};
        // The request and the answer's header have the same layout; the answer's length comes from
        // bytes 6 to 9 of its header.
        QByteArray message(kMagic, 6);
        const auto length = static_cast<std::uint32_t>(payload.size());
        message.append(reinterpret_cast<const char*>(&length), 4);
        message.append(reinterpret_cast<const char*>(&type), 4);
        message.append(payload);
        if (!Write(message)) return {};
        const QByteArray header = Read(kHeader);
        if (header.size() != kHeader || !header.startsWith(kMagic)) return {};
        std::uint32_t answerLength = 0;
        std::memcpy(&answerLength, header.constData() + 6, 4);
        return Read(static_cast<int>(answerLength));
    }

  private:
    // send may take only part of the data, so it loops. MSG_NOSIGNAL turns a closed socket into a
    // failure here rather than a SIGPIPE.
    bool Write(const QByteArray& data) {
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t n = ::send(fd_, data.constData() + done,
                                     static_cast<size_t>(data.size() - done), MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += n;
        }
        return true;
    }
    // The data arrives in 64 KiB chunks, each preceded by its own wait. A time-out, an error or an
    // early end throws away what was read, so a caller sees either the whole answer or nothing.
    QByteArray Read(int size) {
        QByteArray data;
        data.reserve(size);
        char buffer[65536];
        while (data.size() < size) {
            pollfd wait{fd_, POLLIN, 0};
            if (::poll(&wait, 1, kAnswerWaitMs) <= 0) return {};
            const auto want = std::min<qsizetype>(sizeof buffer, size - data.size());
            const ssize_t n = ::recv(fd_, buffer, static_cast<size_t>(want), 0);
            if (n <= 0) return {};
            data.append(buffer, n);
        }
        return data;
    }

    int fd_ = -1;
};

// Missing keys read as 0, so a node without a rect gives an empty rectangle at the origin.
QRect RectOf(const QJsonValue& value) {
    const QJsonObject r = value.toObject();
    return {r.value(QLatin1String("x")).toInt(), r.value(QLatin1String("y")).toInt(),
            r.value(QLatin1String("width")).toInt(), r.value(QLatin1String("height")).toInt()};
}

// Walks the tree for a floating window of this process with that title, noting the output.
bool Find(const QJsonObject& node, const QString& title, QRect output, Placed& found) {
    // `output` is passed by value, so each subtree sees the rect of its nearest output ancestor.
    // The first match in depth-first order wins. A node without "visible" counts as visible.
    if (node.value(QLatin1String("type")).toString() == QLatin1String("output"))
        output = RectOf(node.value(QLatin1String("rect")));
    if (node.value(QLatin1String("type")).toString() == QLatin1String("floating_con") &&
        node.value(QLatin1String("pid")).toInteger() == ::getpid() &&
        node.value(QLatin1String("name")).toString() == title &&
        node.value(QLatin1String("visible")).toBool(true)) {
        // "rect" leaves out the title bar, which a move places as well.
        const int title = RectOf(node.value(QLatin1String("deco_rect"))).height();
        // Example: rect y 100 and height 400 with a deco_rect 25 high give a top of 75 and a
        // height of 425.
        found = {node.value(QLatin1String("id")).toInteger(),
                 RectOf(node.value(QLatin1String("rect"))).adjusted(0, -title, 0, 0), output};
        return true;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(QLatin1String(children)).toArray()) {
            if (Find(child.toObject(), title, output, found)) return true;
        }
    }
    return false;
}

// The container of an X11 window, by the window's id.
std::optional<long long> X11Container(const QJsonObject& node, qint64 window) {
    // The default of -1 keeps nodes that have no "window" key from matching.
    if (node.value(QLatin1String("window")).toInteger(-1) == window)
        return node.value(QLatin1String("id")).toInteger();
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(QLatin1String(children)).toArray()) {
            if (auto found = X11Container(child.toObject(), window)) return found;
        }
    }
    return std::nullopt;
}

constexpr int kMapPollMs = 50;
constexpr int kMapPolls = 40;  // two seconds for sway to show a window, then no more tries

// Asks `ready` every few milliseconds until it says it is done, or gives up.
void Poll(QWidget& window, std::function<bool()> ready, int left = kMapPolls) {
    // The timer belongs to `window`, so no further try runs once the window is destroyed; the
    // captured reference relies on that. With kMapPolls at 40 and 50 ms apart, `ready` is asked at
    // most 40 times, about two seconds.
    QTimer::singleShot(kMapPollMs, &window, [&window, ready = std::move(ready), left]() mutable {
        if (!ready() && left > 1) Poll(window, std::move(ready), left - 1);
    });
}

}  // namespace

bool Available() {
    // Both CannotPlaceWindows() and a set SWAYSOCK are required.
    return CannotPlaceWindows() && !qEnvironmentVariableIsEmpty("SWAYSOCK");
}

std::optional<Placed> FloatingWindow(const QString& title) {
    if (!Available()) return std::nullopt;
    Socket sway;
    // A failed Ask returns empty bytes, which parse to a null document, so the result is nullopt.
    const QJsonDocument tree = QJsonDocument::fromJson(sway.Ask(kGetTree, {}));
    Placed found;
    if (!tree.isObject() || !Find(tree.object(), title, {}, found)) return std::nullopt;
    return found;
}

bool Move(long long id, QPoint topLeft) {
    if (!Available()) return false;
    Socket sway;
    // Success means sway answered with a one-element array whose entry reports success.
    const QByteArray command = QStringLiteral("[con_id=%1] move absolute position %2 %3")
                                   .arg(id)
                                   .arg(topLeft.x())
                                   .arg(topLeft.y())
                                   .toUtf8();
    const QJsonDocument answer = QJsonDocument::fromJson(sway.Ask(kRunCommand, command));
    return answer.isArray() && answer.array().size() == 1 &&
           answer.array().at(0).toObject().value(QLatin1String("success")).toBool();
}

void PutBack(QWidget& window, QPoint topLeft) {
    if (!Available()) return;
    // Sway is asked again while the window is not yet in the tree. Once it is found, the window is
    // moved only if it sits elsewhere; the outcome of Move is ignored, so there is no further try
    // either way.
    Poll(window, [&window, topLeft] {
        const std::optional<Placed> placed = FloatingWindow(window.windowTitle());
        if (!placed) return false;
        if (placed->rect.topLeft() != topLeft) Move(placed->id, topLeft);
        return true;
    });
}

void PlaceBeside(QWidget& window, QWidget& owner) {
    if (!Available()) return;
    QPointer<QWidget> watched(&owner);
    Poll(window, [&window, watched] {
        // The owner is gone, so there is nothing to keep clear of. A window that already lies
        // clear of the owner stays where it is; if Beside finds no spot, it stays as well.
        if (!watched) return true;
        const std::optional<Placed> placed = FloatingWindow(window.windowTitle());
        const std::optional<Placed> beside = FloatingWindow(watched->windowTitle());
        if (!placed || !beside) return false;
        if (!placed->rect.intersects(beside->rect)) return true;
        if (const std::optional<QPoint> at =
                Beside(beside->rect, placed->rect.size(), beside->output)) {
            Move(placed->id, *at);
        }
        return true;
    });
}

void FillOutput(QWidget& window, QRect output) {
    // Under Xwayland the container is found by the X11 window id, which is read once before
    // polling starts.
    if (ThisDesktop() != Desktop::Xwayland || qEnvironmentVariableIsEmpty("SWAYSOCK")) return;
    const auto x11Window = static_cast<qint64>(window.winId());
    Poll(window, [x11Window, output] {
        Socket sway;
        const QJsonDocument tree = QJsonDocument::fromJson(sway.Ask(kGetTree, {}));
        const std::optional<long long> container =
            tree.isObject() ? X11Container(tree.object(), x11Window) : std::nullopt;
        if (!container) return false;
        // Only an active output whose rect equals `output` exactly is used. Fullscreen is turned
        // off for the move and turned back on afterwards.
        const QJsonDocument outputs = QJsonDocument::fromJson(sway.Ask(kGetOutputs, {}));
        for (const QJsonValue& value : outputs.array()) {
            const QJsonObject o = value.toObject();
            if (!o.value(QLatin1String("active")).toBool() ||
                RectOf(o.value(QLatin1String("rect"))) != output) {
                continue;
            }
            const QString command = QStringLiteral(
                                        "[con_id=%1] fullscreen disable, move container to "
                                        "output \"%2\", fullscreen enable")
                                        .arg(*container)
                                        .arg(o.value(QLatin1String("name")).toString());
            sway.Ask(kRunCommand, command.toUtf8());
            return true;
        }
        return true;  // no output there: nothing sway could do
    });
}

// The window is centred against the owner on the other axis and clamped into the output. The max()
// keeps the clamp's range valid when the window is larger than the output. The first spot entirely
// inside the output wins, tried in the order below, above, right and left. Example: owner (100,100
// 400×300), size 200×100, output (0,0 1920×1080) give x 200 and y 200; the first spot, below at
// (200,400), fits, so it is returned.
std::optional<QPoint> Beside(QRect owner, QSize size, QRect output) {
    const int x = std::clamp(owner.x() + (owner.width() - size.width()) / 2, output.left(),
                             std::max(output.left(), output.right() + 1 - size.width()));
    const int y = std::clamp(owner.y() + (owner.height() - size.height()) / 2, output.top(),
                             std::max(output.top(), output.bottom() + 1 - size.height()));
    const QPoint candidates[] = {{x, owner.bottom() + 1},
                                 {x, owner.top() - size.height()},
                                 {owner.right() + 1, y},
                                 {owner.left() - size.width(), y}};
    for (const QPoint& at : candidates) {
        if (output.contains(QRect(at, size))) return at;
    }
    return std::nullopt;
}

}  // namespace sway_places

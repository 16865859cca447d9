// Пигмик — the clipboard's image as other programs ask for it. Clipboard managers ask for a new
// image as PNG the moment it arrives; the toolkit would encode it in the middle of its event
// handling, which takes seconds for a large screen while the user is trying to pick. On X11
// the request is taken out of its hands here: the encoding runs on a worker thread and the
// answer goes out when it is ready, in pieces as the X protocol hands over large data, while
// the event loop goes on. A request of several conversions at once (MULTIPLE) that asks for
// image/png is taken the same way: one encoding serves all of its pairs.
#include "ImageHandOver.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <vector>

#include "Clipboard.h"
#include "ClipboardPng.h"

namespace {

xcb_atom_t Intern(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

class PngHandOver final : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit PngHandOver(xcb_connection_t* connection)
        : QObject(qApp),
          connection_(connection),
          clipboard_(Intern(connection, "CLIPBOARD")),
          png_(Intern(connection, "image/png")),
          incr_(Intern(connection, "INCR")),
          multiple_(Intern(connection, "MULTIPLE")),
          atomPair_(Intern(connection, "ATOM_PAIR")) {
        qApp->installNativeEventFilter(this);
        connect(&sweep_, &QTimer::timeout, this, &PngHandOver::DropStalledTransfers);
        sweep_.setInterval(1000);
    }

    void Publish(const QMimeData* data, const QImage& image) {
        current_ = std::make_shared<Publication>();
        current_->data = data;
        current_->image = image;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80) {
            case XCB_SELECTION_REQUEST:
                return TakeRequest(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
            case XCB_PROPERTY_NOTIFY:
                return SendNextPiece(*reinterpret_cast<const xcb_property_notify_event_t*>(event));
            default:
                return false;
        }
    }

  private:
    struct Request {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_timestamp_t time;
        // For MULTIPLE: the (target, property) pairs the requestor listed, in its order.
        std::vector<xcb_atom_t> pairs;
    };
    // One image put on the clipboard, and its PNG while one is being made or handed over.
    struct Publication {
        ~Publication() {
            if (worker) worker->wait();  // the program is ending in the middle of an encoding
        }
        const QMimeData* data = nullptr;  // the toolkit's, to tell whether it is still there
        QImage image;
        std::unique_ptr<QThread> worker;
        std::shared_ptr<QByteArray> png;
        std::vector<Request> waiting;
    };
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        std::shared_ptr<const QByteArray> png;
        qsizetype sent = 0;
        QElapsedTimer idle;
    };

    bool TakeRequest(const xcb_selection_request_event_t& request) {
        if (request.selection != clipboard_ || !current_) return false;
        if (request.target != png_ && request.target != multiple_) return false;
        // Only while the image is what the clipboard holds; otherwise the toolkit answers.
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard || clipboard->mimeData(QClipboard::Clipboard) != current_->data) {
            return false;
        }
        Request taken{request.requestor,
                      request.property ? request.property : request.target,
                      request.time,
                      {}};
        if (request.target == multiple_) {
            // The toolkit would encode the image on this thread once for every pair; a MULTIPLE
            // without image/png is left to it.
            if (!request.property) return false;
            taken.pairs = Pairs(request.requestor, request.property);
            bool png = false;
            for (size_t i = 0; i < taken.pairs.size(); i += 2) png |= taken.pairs[i] == png_;
            if (!png) return false;
        }
        current_->waiting.push_back(std::move(taken));
        if (!current_->worker) Encode(current_);
        return true;
    }

    // The pairs of a MULTIPLE request, as the requestor left them on its window.
    std::vector<xcb_atom_t> Pairs(xcb_window_t requestor, xcb_atom_t property) {
        std::vector<xcb_atom_t> pairs;
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, false, requestor, property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
                                   nullptr);
        if (reply && reply->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            pairs.assign(atoms, atoms + xcb_get_property_value_length(reply) / 4 / 2 * 2);
        }
        std::free(reply);
        return pairs;
    }

    void Encode(const std::shared_ptr<Publication>& publication) {
        auto png = std::make_shared<QByteArray>();
        publication->png = png;
        publication->worker.reset(
            QThread::create([image = publication->image, png] { *png = EncodedPng(image); }));
        connect(publication->worker.get(), &QThread::finished, this, [this, publication] {
            publication->worker->wait();
            for (const Request& request : publication->waiting) Answer(request, publication->png);
            publication->waiting.clear();
            // Made again if asked again: the program keeps no second copy of the screen.
            publication->png.reset();
            publication->worker.reset();
        });
        publication->worker->start();
    }

    void Answer(Request request, const std::shared_ptr<const QByteArray>& png) {
        xcb_atom_t target = png_;
        xcb_atom_t property = request.property;
        if (request.pairs.empty()) {
            if (!Put(request.requestor, property, png)) property = XCB_ATOM_NONE;
        } else {
            // Each image/png pair gets the one PNG; any other conversion in the same request is
            // refused (its property set to None), as the protocol allows: asked alone, the
            // toolkit answers it.
            target = multiple_;
            for (size_t i = 0; i < request.pairs.size(); i += 2) {
                if (request.pairs[i] != png_ || !Put(request.requestor, request.pairs[i + 1], png))
                    request.pairs[i + 1] = XCB_ATOM_NONE;
            }
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                atomPair_, 32, request.pairs.size(), request.pairs.data());
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = clipboard_;
        notify.target = target;
        notify.property = property;
        xcb_send_event(connection_, false, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(connection_);
    }

    // Writes the PNG to a property of the requestor, or starts handing it over in pieces; false
    // when there is no PNG (the encoder failed).
    bool Put(xcb_window_t requestor, xcb_atom_t property,
             const std::shared_ptr<const QByteArray>& png) {
        if (png->isEmpty()) return false;
        if (png->size() <= Piece()) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, png_, 8,
                                png->size(), png->constData());
            return true;
        }
        // Large data goes in pieces: the size first, then a piece each time the other end has
        // taken the last one, and an empty piece to end.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &mask);
        const auto size = static_cast<uint32_t>(png->size());
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, incr_, 32, 1,
                            &size);
        transfers_.push_back({requestor, property, png, 0, {}});
        transfers_.back().idle.start();
        sweep_.start();
        return true;
    }

    bool SendNextPiece(const xcb_property_notify_event_t& event) {
        if (event.state != XCB_PROPERTY_DELETE) return false;
        auto transfer = transfers_.begin();
        while (transfer != transfers_.end() &&
               (transfer->requestor != event.window || transfer->property != event.atom)) {
            ++transfer;
        }
        if (transfer == transfers_.end()) return false;
        const qsizetype length = std::min(Piece(), transfer->png->size() - transfer->sent);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, transfer->requestor,
                            transfer->property, png_, 8, length,
                            transfer->png->constData() + transfer->sent);
        transfer->sent += length;
        transfer->idle.start();
        if (length == 0) End(transfer);
        xcb_flush(connection_);
        return true;
    }

    void End(std::list<Transfer>::iterator transfer) {
        const xcb_window_t requestor = transfer->requestor;
        transfers_.erase(transfer);
        // The requestor's window stops telling us of its properties once nothing more goes to it.
        const bool more =
            std::any_of(transfers_.cbegin(), transfers_.cend(),
                        [requestor](const Transfer& t) { return t.requestor == requestor; });
        if (!more) {
            const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &none);
        }
        if (transfers_.empty()) sweep_.stop();
    }

    // A program that stops taking pieces (it quit, or hangs) does not keep the PNG alive.
    void DropStalledTransfers() {
        for (auto transfer = transfers_.begin(); transfer != transfers_.end();) {
            const auto next = std::next(transfer);
            if (transfer->idle.elapsed() > 5000) End(transfer);
            transfer = next;
        }
        xcb_flush(connection_);
    }

    qsizetype Piece() const {
        return std::min<qsizetype>(256 * 1024,
                                   qsizetype(xcb_get_maximum_request_length(connection_)) * 4 - 64);
    }

    xcb_connection_t* connection_;
    const xcb_atom_t clipboard_, png_, incr_, multiple_, atomPair_;
    std::shared_ptr<Publication> current_;
    std::list<Transfer> transfers_;
    QTimer sweep_;
};

// The application owns the hand-over; it is made on the first image and again if an
// application of a later run in the same process (a test's) needs one.
PngHandOver* HandOver() {
    static QPointer<PngHandOver> handOver;
    if (!handOver) {
        const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 && x11->connection()) handOver = new PngHandOver(x11->connection());
    }
    return handOver.data();
}

}  // namespace

void PutImage(QClipboard& clipboard, const QImage& image) {
    if (PutImageOnceEncoded(clipboard, image)) return;  // native Wayland
    auto* data = new QMimeData;
    data->setImageData(image);
    clipboard.setMimeData(data);
    if (PngHandOver* handOver = HandOver()) handOver->Publish(data, image);
}

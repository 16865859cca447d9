#include "ClipboardPng.h"

#include <QBuffer>
#include <QClipboard>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <memory>

namespace {

const QString kPng = QStringLiteral("image/png");
const QString kToolkitImage = QStringLiteral("application/x-qt-image");

// The image offered as PNG alone. The toolkit offers an image in every format it can write and
// makes the one asked for on the spot; a PNG made ahead is handed over as it is. Within the
// program the image itself is still there for QClipboard::image().
class PngData final : public QMimeData {
  public:
    PngData(QImage image, QByteArray png) : image_(std::move(image)), png_(std::move(png)) {}
    QStringList formats() const override { return {kPng}; }
    bool hasFormat(const QString& type) const override { return type == kPng; }

  protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (type == kPng) return png_;
        if (type == kToolkitImage) return image_;
        return {};
    }

  private:
    QImage image_;
    QByteArray png_;
};

}  // namespace

QByteArray EncodedPng(const QImage& image) {
    QByteArray bytes;
    // Room for the largest likely result up front, so that the buffer is not copied as it
    // grows; pages never written are never taken from the system.
    bytes.reserve(qsizetype(image.width()) * image.height() * 3 + image.height() + 4096);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // The quickest zlib level that still compresses (level = (100 - quality) * 9 / 91): a
    // screen is mostly flat colour, and the other end is waiting.
    writer.setQuality(89);
    if (!writer.write(image)) return {};
    return bytes;
}

bool PutImageOnceEncoded(QClipboard& clipboard, const QImage& image) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
    static int latest = 0;  // the image put last; an earlier one still encoding is dropped
    const int put = ++latest;
    const QPointer<const QMimeData> before = clipboard.mimeData(QClipboard::Clipboard);
    const bool held = !before.isNull();
    auto promise = std::make_shared<QPromise<QByteArray>>();
    auto* watcher = new QFutureWatcher<QByteArray>(&clipboard);
    QObject::connect(watcher, &QFutureWatcherBase::finished, &clipboard,
                     [watcher, &clipboard, image, put, before, held] {
                         watcher->deleteLater();
                         QByteArray png = watcher->future().takeResult();
                         // Another copy since, here or in another program: that one stays.
                         if (put != latest ||
                             clipboard.mimeData(QClipboard::Clipboard) != before.data() ||
                             (held && before.isNull())) {
                             return;
                         }
                         if (png.isEmpty()) {
                             auto* data = new QMimeData;  // the toolkit's own encoding, then
                             data->setImageData(image);
                             clipboard.setMimeData(data);
                         } else {
                             clipboard.setMimeData(new PngData(image, std::move(png)));
                         }
                     });
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, image] {
        promise->addResult(EncodedPng(image));
        promise->finish();
    });
    return true;
}

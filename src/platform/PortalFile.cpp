#include "PortalFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFutureWatcher>
#include <QImageReader>
#include <QPromise>
#include <QThreadPool>
#include <QUrl>
#include <memory>

namespace {

// QImageReader refuses pictures above a limit in MB (128 in Qt 6.4: 33.5 Mpx); the largest
// snapshot needs its pixels and the byte the toolkit adds to its count.
constexpr int kAllocationLimitMb = int(kLargestSnapshotPixels * 4 / (1024 * 1024)) + 1;

}  // namespace

QByteArray LocalFileOfUri(const QString& uri) {
    const QUrl url(uri);
    if (!url.isValid() || url.scheme() != QLatin1String("file")) return {};
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost")) return {};
    if (url.hasQuery() || url.hasFragment()) return {};
    // The path as it came, percent signs and all, then decoded to bytes: toLocalFile() would read
    // the bytes as UTF-8 and lose a name that is not.
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!path.startsWith('/') || path.contains('\0')) return {};
    return path;
}

QImage ReadRegularImageFile(const QByteArray& path) {
    // Non-blocking, so that a FIFO (or a link to one) cannot hold the open; what it is decides
    // after the open, on the very file that was opened.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return {};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    if (QImageReader::allocationLimit() < kAllocationLimitMb)
        QImageReader::setAllocationLimit(kAllocationLimitMb);
    QImageReader reader(&file);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kLargestSnapshotPixels) return {};
    return reader.read();
}

void ReadImageFileAside(const QByteArray& path, QObject* context,
                        std::function<void(QImage)> done) {
    auto promise = std::make_shared<QPromise<QImage>>();
    auto* watcher = new QFutureWatcher<QImage>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         // Taken out, not copied: a picture shared with the finished future
                         // would be copied whole the first time it is changed.
                         QFuture<QImage> future = watcher->future();
                         done(future.resultCount() > 0 ? future.takeResult() : QImage());
                     });
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, path] {
        promise->addResult(ReadRegularImageFile(path));
        promise->finish();
    });
}

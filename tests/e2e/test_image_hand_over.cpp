// The clipboard's image on a real X server, asked for the way other programs ask: several
// conversions in one MULTIPLE request, while the program has to go on answering.
#include <xcb/xcb.h>

#include <QClipboard>
#include <QRandomGenerator>
#include <QtTest>
#include <cstdlib>
#include <cstring>

#include "Clipboard.h"
#include "ClipboardRequestor.h"
#include "ImageHandOver.h"

namespace {

// Random pixels: a PNG that takes a while to make and goes over in many pieces.
QImage Noise(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        QRandomGenerator::global()->fillRange(line, size.width());
        for (int x = 0; x < size.width(); ++x) line[x] |= 0xFF000000;  // opaque
    }
    return image;
}

QImage Rgb(const QImage& image) {
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    rgb.setDevicePixelRatio(1);
    return rgb;
}

}  // namespace

class ImageHandOverTest : public QObject {
    Q_OBJECT

  private slots:
    // One request for twenty PNGs and one text: the PNG is made on a worker (the program
    // answers TARGETS, asked later, first), every image/png pair gets it, and the conversion
    // the hand-over does not make is refused rather than left unanswered.
    void aMultipleRequestIsAnsweredFromTheWorker() {
        const QImage image = Noise(QSize(1920, 1080));
        QClipboard* clipboard = QGuiApplication::clipboard();
        PutImage(*clipboard, image);
        QTRY_VERIFY(clipboard->ownsClipboard());

        ClipboardRequestor requestor;
        QList<std::pair<QByteArray, QByteArray>> pairs;
        for (int i = 0; i < 20; ++i)
            pairs.append(
                std::pair<QByteArray, QByteArray>("image/png", "PNG" + QByteArray::number(i)));
        pairs.append(std::pair<QByteArray, QByteArray>("UTF8_STRING", "TEXT"));
        for (const auto& pair : pairs) requestor.asked_ << requestor.Atom(pair.second);
        requestor.AskMultiple(pairs);
        requestor.Ask("TARGETS");
        QVERIFY(QTest::qWaitFor(
            [&] {
                requestor.Read();
                return requestor.answered.contains(QStringLiteral("MULTIPLE")) &&
                       requestor.data.size() == 21;  // TARGETS and twenty PNGs
            },
            60000));
        QCOMPARE(requestor.answered, (QStringList{"TARGETS", "MULTIPLE"}));
        QCOMPARE(requestor.pairsAnswered.value(QStringLiteral("TEXT")), QStringLiteral("None"));
        const QByteArray first = requestor.data.value(QStringLiteral("PNG0"));
        QVERIFY2(first.size() > 256 * 1024, QByteArray::number(first.size()));  // in pieces
        QCOMPARE(Rgb(QImage::fromData(first, "PNG")), Rgb(image));
        for (int i = 0; i < 20; ++i) {
            const QString name = QStringLiteral("PNG%1").arg(i);
            QCOMPARE(requestor.pairsAnswered.value(name), name);
            QCOMPARE(requestor.data.value(name), first);
        }
    }

    // A MULTIPLE without image/png is the toolkit's, as before.
    void aMultipleRequestWithoutPngIsTheToolkits() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        PutImage(*clipboard, Noise(QSize(64, 64)));
        QTRY_VERIFY(clipboard->ownsClipboard());
        ClipboardRequestor requestor;
        requestor.asked_ << requestor.Atom("T1");
        requestor.AskMultiple({{"TARGETS", "T1"}});
        QVERIFY(QTest::qWaitFor([&] {
            requestor.Read();
            return requestor.answered.contains(QStringLiteral("MULTIPLE"));
        }));
        QCOMPARE(requestor.pairsAnswered.value(QStringLiteral("T1")), QStringLiteral("T1"));
        QVERIFY(requestor.data.value(QStringLiteral("T1")).size() >= 4);
    }
};

QTEST_MAIN(ImageHandOverTest)
#include "test_image_hand_over.moc"

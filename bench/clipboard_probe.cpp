// How long the event loop stops while another program takes the clipboard's image as PNG.
//
//   clipboard_probe [--toolkit] [--after-press] WIDTHxHEIGHT COMMAND [ARGUMENT...]
//
// Puts a picture of random pixels (the slowest to encode) on the clipboard the way a capture
// does (PutImage; with --toolkit, as a plain image the toolkit encodes itself), waits until the
// clipboard is the program's, then runs COMMAND, which should read image/png from the clipboard
// to its standard output, as a clipboard manager does at once (wl-paste -t image/png,
// xclip -selection clipboard -t image/png -o). A zero timer notes every turn of the event loop.
// Prints "GAP_MS READY_MS DONE_MS PNG_MB": the longest pause of the event loop, from the put
// until the clipboard was the program's, until COMMAND had all of it, and the size it read.
// With --after-press the probe first shows a full-screen window and starts at a press on it: a
// Wayland compositor takes the clipboard only from a client that has had input.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <utility>

#include "Clipboard.h"
#include "ImageHandOver.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool toolkit = !args.isEmpty() && args.first() == QLatin1String("--toolkit");
    if (toolkit) args.removeFirst();
    const bool afterPress = !args.isEmpty() && args.first() == QLatin1String("--after-press");
    if (afterPress) args.removeFirst();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: clipboard_probe [--toolkit] WIDTHxHEIGHT COMMAND...\n");
        return 2;
    }
    const QStringList size = args.takeFirst().split(QLatin1Char('x'));
    QImage image(size.value(0).toInt(), size.value(1).toInt(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        QRandomGenerator::global()->fillRange(line, image.width());
        for (int x = 0; x < image.width(); ++x) line[x] |= 0xFF000000;
    }

    QElapsedTimer clock, turn;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longest = std::max(longest, turn.restart()); });
    QClipboard* clipboard = QGuiApplication::clipboard();
    qint64 ready = -1, done = -1;
    QProcess reader;
    // Into a file: a reader whose output waited on this event loop would hold up a toolkit that
    // writes the whole PNG into the reader's pipe at once (Qt's Wayland clipboard does).
    QTemporaryFile output;
    if (!output.open()) return 1;
    reader.setStandardOutputFile(output.fileName());
    QObject::connect(&reader, &QProcess::finished, [&] {
        done = clock.elapsed();
        QTimer::singleShot(200, &app, &QCoreApplication::quit);  // a last look at the loop
    });
    const QString program = args.takeFirst();
    const auto ask = [&] {
        if (ready >= 0 || !clipboard->ownsClipboard()) return;
        ready = clock.elapsed();
        reader.start(program, args);
    };
    QObject::connect(clipboard, &QClipboard::changed, ask);
    const auto start = [&] {
        clock.start();
        turn.start();
        ticker.start();
        if (toolkit) {
            auto* data = new QMimeData;
            data->setImageData(image);
            clipboard->setMimeData(data);
        } else {
            PutImage(*clipboard, image);
        }
        ask();
    };
    // Starts at the first press on it.
    class PressWindow : public QWidget {
      public:
        std::function<void()> pressed;

      protected:
        void mousePressEvent(QMouseEvent*) override {
            if (pressed) std::exchange(pressed, nullptr)();
        }
    } window;
    if (afterPress) {
        window.pressed = start;
        window.showFullScreen();
    } else {
        QTimer::singleShot(0, start);
    }
    QTimer::singleShot(120000, &app, [&] { QCoreApplication::exit(1); });
    const int status = QApplication::exec();
    const QByteArray png = output.readAll();
    if (status != 0 || !png.startsWith("\x89PNG")) {
        std::fprintf(stderr, "clipboard_probe: no PNG came (%lld bytes)\n", qint64(png.size()));
        return 1;
    }
    std::printf("%lld %lld %lld %.1f\n", longest, ready, done, png.size() / 1048576.0);
    return 0;
}

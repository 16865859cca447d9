// On a screen whose device-pixel ratio is not 1, a press on the palette or the grid picks the
// colour drawn under the pointer. Each ratio needs an application of its own, so the program
// runs itself once per ratio.
#include <QMouseEvent>
#include <QProcess>
#include <QRadioButton>

#include "NamedSwatches.h"
#include "WidgetTest.h"

namespace {

// The device pixels of the window that a widget covers.
QRect DeviceArea(const QWidget* widget) {
    const qreal ratio = widget->devicePixelRatioF();
    const QRectF logical(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    return QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect();
}

// The window position of a device pixel's corner.
QPointF WindowPosition(const QWidget* widget, QPoint devicePixel) {
    return QPointF(devicePixel) / widget->devicePixelRatioF();
}

// A press or release with the pointer on a device pixel of the window, delivered as the
// toolkit delivers it from a scaled screen: the window position exact, the widget position
// rounded to whole device-independent pixels.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint devicePixel, Qt::MouseButton button) {
    const QPointF inWindow = WindowPosition(widget, devicePixel);
    const QPointF local = widget->mapFrom(widget->window(), inWindow.toPoint());
    QMouseEvent event(type, local, inWindow, widget->mapToGlobal(local), button,
                      type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

class ScaledPicturesTest : public QObject {
    Q_OBJECT

  private slots:
    void paletteMapsEveryDevicePixelToTheImagePixelDrawnThere() {
        Form1 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::mouseClick(f.Option6, Qt::LeftButton);
        const QImage drawn = f.grab().toImage();
        QCOMPARE(drawn.devicePixelRatio(), f.devicePixelRatioF());
        const QImage& image = f.Picture2->Image();
        const QRect area = DeviceArea(f.Picture2);
        QSet<int> columns, rows;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QPoint pixel = f.Picture2->InsidePixelAt(WindowPosition(f.Picture2, {x, y}));
                if (!image.valid(pixel)) continue;
                columns.insert(pixel.x());
                rows.insert(pixel.y());
                QVERIFY2(drawn.pixel(x, y) == image.pixel(pixel),
                         qPrintable(QStringLiteral("device %1,%2").arg(x).arg(y)));
            }
        }
        // Every pixel inside the border is reachable: 239 columns, 82 rows.
        QCOMPARE(columns.size(), 239);
        QCOMPARE(rows.size(), 82);
    }

    void palettePressPicksTheColourDrawnUnderThePointer() {
        Form1 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::mouseClick(f.Option6, Qt::LeftButton);
        const QImage drawn = f.grab().toImage();
        const QRect area = DeviceArea(f.Picture2);
        const int border = qCeil(3 * f.devicePixelRatioF());
        // A band across every row, and the corners just inside the border.
        QList<QPoint> presses;
        for (int y = area.top() + border; y <= area.bottom() - border; ++y) {
            presses << QPoint(area.left() + border + (y * 7) % (area.width() - 2 * border), y);
        }
        presses << area.topLeft() + QPoint(border, border)
                << area.bottomRight() - QPoint(border, border);
        for (const QPoint& device : presses) {
            ShowThroughValue(f, 5275647);
            SendMouse(f.Picture2, QEvent::MouseButtonPress, device, Qt::RightButton);
            SendMouse(f.Picture2, QEvent::MouseButtonRelease, device, Qt::RightButton);
            QVERIFY2(ToQColor(f.ShownColor) == drawn.pixelColor(device),
                     qPrintable(QStringLiteral("device %1,%2").arg(device.x()).arg(device.y())));
        }
    }

    void gridPicksTheSwatchDrawnUnderThePointer() {
        Form1 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QImage drawn = f.grab().toImage();
        const QRect area = DeviceArea(f.Picture3);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QPoint pixel = f.Picture3->InsidePixelAt(WindowPosition(f.Picture3, {x, y}));
                if (pixel.x() < 0) continue;
                const QString where = QStringLiteral("device %1,%2").arg(x).arg(y);
                const int cell = SwatchGrid::CellAt(pixel.x(), std::min(pixel.y(), 81));
                const QColor colour =
                    ToQColor(SwatchGrid::Cells()[static_cast<std::size_t>(cell)].value);
                if (pixel.y() < 82) QVERIFY2(drawn.pixelColor(x, y) == colour, qPrintable(where));
                if ((x + y) % 5 != 0) continue;  // a click on every fifth device pixel
                ShowThroughValue(f, 5275646);
                SendMouse(f.Picture3, QEvent::MouseButtonPress, {x, y}, Qt::LeftButton);
                SendMouse(f.Picture3, QEvent::MouseButtonRelease, {x, y}, Qt::LeftButton);
                QVERIFY2(ToQColor(f.PickedColor) == colour, qPrintable(where));
            }
        }
    }
};

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        QCoreApplication app(argc, argv);
        int failed = 0;
        for (const char* ratio : {"1.25", "1.5", "1.75", "2", "2.5"}) {
            QProcess run;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(ratio));
            run.setProcessEnvironment(env);
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            run.start(QCoreApplication::applicationFilePath(), app.arguments().mid(1));
            if (!run.waitForFinished(240000) || run.exitStatus() != QProcess::NormalExit ||
                run.exitCode() != 0) {
                std::fprintf(stderr, "device-pixel ratio %s failed\n", ratio);
                ++failed;
            }
        }
        return failed;
    }
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    ScaledPicturesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_scaled_pictures.moc"

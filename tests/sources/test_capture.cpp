// "Захват" with the screen replaced by a synthetic snapshot, so the pick is checked to the pixel.
#include <QClipboard>
#include <QScreen>
#include <QTimer>

#include "AboutLinks.h"
#include "Form2.h"
#include "ScreenCapture.h"
#include "WidgetTest.h"
#include "about.h"

namespace {

// Every pixel of the synthetic snapshot has a colour of its own, so a pick names its pixel.
ColorValue Encoded(QPoint p) {
    // The first two components are the low bytes of x and y. The third packs their high bits, x's
    // in the upper nibble and y's in the lower, so each pixel stays distinct while both
    // coordinates are below 4096. Pixel 299, 199 gives 43, 199 and 1 << 4 = 16.
    return ComposeColor(p.x() & 0xFF, p.y() & 0xFF, ((p.x() >> 8) << 4) | (p.y() >> 8));
}

// The device pixel ratio makes the image's logical size its pixel size divided by ratio, so a
// press given in logical coordinates has to be scaled back up to reach a pixel.
QImage Synthetic(QSize size, qreal ratio = 1.0) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) image.setPixelColor(x, y, ToQColor(Encoded({x, y})));
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

// The image is 40 by 30 pixels, smaller than the capture window, so presses can fall beside the
// picture.
QImage Solid(ColorValue color) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(ToQColor(color));
    return image;
}

// Searches the top-level widgets for Form2; nullptr means no capture has created it yet.
Form2* LoadedForm2() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* form2 = qobject_cast<Form2*>(w)) return form2;
    }
    return nullptr;
}

// A main window whose captures photograph `snapshot` and count how often they do.
struct Capturing {
    Form1 f;
    // Read afresh at each grab, so a test may replace it between captures.
    QImage snapshot = Synthetic({300, 200});
    // Counts calls to the snapshot source; this is how the tests tell that the delayed tick has
    // fired.
    int grabs = 0;

    Capturing() {
        // The source captures this, so it bumps this object's counter and hands back whatever
        // snapshot holds at the moment of the grab.
        f.Capture().SetSnapshotSource([this] {
            ++grabs;
            return snapshot;
        });
        // A known position, which the tests compare against after the main window comes back.
        f.move(123, 45);
        f.show();
    }

    // "Захват", then the tick half a second later.
    Form2* Capture() {
        const int before = grabs;
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        // Waits up to three seconds for a new grab and returns nullptr on timeout, so a test's
        // QVERIFY stops there cleanly.
        if (!QTest::qWaitFor([&] { return grabs > before; }, 3000)) return nullptr;
        return LoadedForm2();
    }
};

// A press at a position with a fraction, as a high-density screen delivers it.
void PressAt(QWidget* w, QPointF pos, Qt::MouseButton button) {
    // QTest's mouse helpers take whole-number positions, so the event is built by hand to carry a
    // fraction. The button is both the trigger and the only button held, and sendEvent delivers it
    // at once.
    QMouseEvent press(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

}  // namespace

class CaptureTest : public QObject {
    Q_OBJECT

  private slots:
    void theTickHalfASecondLaterShowsTheSnapshot() {
        Capturing c;
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(c.f.Command4, Qt::LeftButton);
        // The click hides the main window right away and leaves the grab to Timer1's tick.
        QVERIFY(!c.f.isVisible());
        QVERIFY(c.f.Timer1->isActive());
        QCOMPARE(c.f.Timer1->interval(), 500);
        // Halfway through the 500 ms, no grab has happened and Form2 does not exist yet.
        QTest::qWait(250);
        QCOMPARE(c.grabs, 0);
        QCOMPARE(LoadedForm2(), nullptr);  // loaded at its first use only

        QTRY_COMPARE(c.grabs, 1);
        QVERIFY(!c.f.Timer1->isActive());
        Form2* form2 = LoadedForm2();
        QVERIFY(form2);
        QVERIFY(form2->isVisible());
        QVERIFY(!c.f.isVisible());
        // Form2 covers the primary screen's whole virtual desktop, with Picture1 filling it.
        QCOMPARE(form2->geometry(), QGuiApplication::primaryScreen()->virtualGeometry());
        QCOMPARE(form2->Picture1->geometry(), form2->rect());
        QCOMPARE(form2->Picture1->Image(), c.snapshot);
        QCOMPARE(form2->windowType(), Qt::Tool);
        QVERIFY(form2->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form2->parentWidget(), nullptr);
        QVERIFY(!form2->isModal());
        // The pick cursor is a bitmap whose hotspot sits at 15, 15.
        QCOMPARE(form2->Picture1->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(form2->Picture1->cursor().hotSpot(), QPoint(15, 15));
        // Capturing replaces what the clipboard held.
        QCOMPARE(QGuiApplication::clipboard()->image(), c.snapshot);
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());

        // This waits longer than another interval, yet the count stays at 1, so the timer fires
        // once per capture.
        QTest::qWait(700);
        QCOMPARE(c.grabs, 1);  // one tick per capture
    }

    // Positions are scaled by the ratio and the fraction dropped: 10.5 × 2 = 21, 33.4 × 1.5 = 50.1
    // → 50, and 149.75 × 2 = 299.5 → 299, the last column, where rounding would have gone past it.
    void aPressPicksTheDevicePixelUnderIt_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("pixel");
        QTest::newRow("top-left") << 1.0 << QPointF(0, 0) << Qt::LeftButton << QPoint(0, 0);
        QTest::newRow("right button")
            << 1.0 << QPointF(123, 45) << Qt::RightButton << QPoint(123, 45);
        QTest::newRow("middle button")
            << 1.0 << QPointF(7, 190) << Qt::MiddleButton << QPoint(7, 190);
        QTest::newRow("last pixel")
            << 1.0 << QPointF(299.9, 199.9) << Qt::LeftButton << QPoint(299, 199);
        QTest::newRow("2x, even pixel")
            << 2.0 << QPointF(10, 20) << Qt::LeftButton << QPoint(20, 40);
        QTest::newRow("2x, odd pixel")
            << 2.0 << QPointF(10.5, 20.5) << Qt::RightButton << QPoint(21, 41);
        QTest::newRow("2x, last pixel")
            << 2.0 << QPointF(149.75, 99.5) << Qt::LeftButton << QPoint(299, 199);
        QTest::newRow("1.5x") << 1.5 << QPointF(100, 33.4) << Qt::LeftButton << QPoint(150, 50);
    }

    void aPressPicksTheDevicePixelUnderIt() {
        QFETCH(qreal, ratio);
        QFETCH(QPointF, pos);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, pixel);
        Capturing c;
        c.snapshot = Synthetic({300, 200}, ratio);
        // The fourth slider is set to 40 before the pick, to show that the pick leaves it alone.
        c.f.Slider1[3]->SetValue(40);
        Form2* form2 = c.Capture();
        QVERIFY(form2);

        PressAt(form2->Picture1, pos, button);
        const ColorValue expected = Encoded(pixel);
        QCOMPARE(form2->CapturedColor, expected);
        // Sliders hold the negated levels. The three colour sliders take −red, −green and −blue,
        // and the fourth keeps 40, so its level text reads −40.
        QCOMPARE(SliderValues(c.f),
                 (QList<int>{-GetRed(expected), -GetGreen(expected), -GetBlue(expected), 40}));
        QCOMPARE(LevelTexts(c.f), (QStringList{QString::number(GetRed(expected)),
                                               QString::number(GetGreen(expected)),
                                               QString::number(GetBlue(expected)), "-40"}));
        QCOMPARE(c.f.Text2[0]->text(), QString::number(expected));
        QCOMPARE(c.f.PickedColor, expected);
        QCOMPARE(c.f.Preview().Text1BackColor(), expected);
        QVERIFY(c.f.isVisible());
        QCOMPARE(c.f.pos(), QPoint(123, 45));
        QVERIFY(!form2->isVisible());
        // Form2 hides but keeps its snapshot loaded.
        QCOMPARE(form2->Picture1->Image(), c.snapshot);  // stays loaded with its snapshot
    }

    void thePickedColourShowsItsNames_data() {
        QTest::addColumn<ColorValue>("color");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("white") << 16777215 << QStringList{"16777215", "FFFFFF", "white", "белый"};
        // The hex field writes the low byte first, so 0x1E140A shows as 0A141E. A colour with no
        // name leaves both name fields empty.
        QTest::newRow("unnamed") << 0x1E140A << QStringList{"1971210", "0A141E", "", ""};
        QTest::newRow("black") << 0 << QStringList{"0", "000000", "black", "чёрный"};
    }

    void thePickedColourShowsItsNames() {
        QFETCH(ColorValue, color);
        QFETCH(QStringList, values);
        Capturing c;
        c.snapshot = Solid(color);
        Form2* form2 = c.Capture();
        QVERIFY(form2);
        QTest::mouseClick(form2->Picture1, Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(ValueTexts(c.f), values);
        QCOMPARE(c.f.Text1[3]->text(), QStringLiteral("0"));
    }

    void aPressBesideASmallerSnapshotReadsTheWindowColour() {
        Capturing c;
        c.snapshot = Solid(0x0000FF);
        Form2* form2 = c.Capture();
        QVERIFY(form2);
        // The colour of Picture1's background role in its palette; a press beside the picture must
        // read this.
        const ColorValue background =
            FromQColor(form2->Picture1->palette().color(form2->Picture1->backgroundRole()));
        // 200, 150 lies well outside the 40 by 30 snapshot.
        PressAt(form2->Picture1, QPointF(200, 150), Qt::LeftButton);
        QCOMPARE(form2->CapturedColor, background);
        QCOMPARE(c.f.ShownColor, background);
    }

    void draggingPicksUnderThePressOnly() {
        Capturing c;
        Form2* form2 = c.Capture();
        QVERIFY(form2);
        QTest::mousePress(form2->Picture1, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(form2->Picture1, QPoint(50, 60));
        QTest::mouseRelease(form2->Picture1, Qt::LeftButton, {}, QPoint(50, 60));
        // The press at 10, 10 decides the pick; the move and the release at 50, 60 pick nothing.
        QCOMPARE(c.f.ShownColor, Encoded({10, 10}));
        QCOMPARE(form2->CapturedColor, Encoded({10, 10}));
    }

    void laterCapturesReuseTheWindowAndReplaceTheSnapshot() {
        Capturing c;
        Form2* first = c.Capture();
        QVERIFY(first);
        const QRect size = first->geometry();
        QTest::mouseClick(first->Picture1, Qt::LeftButton, {}, QPoint(1, 1));
        c.snapshot = Solid(0x123456);
        // A second capture returns the same Form2 with its geometry unchanged; its picture and the
        // clipboard take the new snapshot.
        QCOMPARE(c.Capture(), first);
        QCOMPARE(first->geometry(), size);
        QCOMPARE(first->Picture1->Image(), c.snapshot);
        QCOMPARE(QGuiApplication::clipboard()->image(), c.snapshot);
        QTest::mouseClick(first->Picture1, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(c.f.ShownColor, 0x123456);
    }

    void aFailedGrabGoesBackUnchanged_data() {
        QTest::addColumn<bool>("earlierSnapshot");
        QTest::newRow("first capture") << false;
        QTest::newRow("after a snapshot") << true;
    }

    void aFailedGrabGoesBackUnchanged() {
        QFETCH(bool, earlierSnapshot);
        Capturing c;
        QImage earlier;
        if (earlierSnapshot) {
            Form2* form2 = c.Capture();
            QVERIFY(form2);
            form2->Cancel();
            earlier = c.snapshot;
        }
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        const QStringList values = ValueTexts(c.f);
        const QStringList levels = LevelTexts(c.f);
        // A null snapshot makes the grab fail.
        c.snapshot = QImage();
        QTest::mouseClick(c.f.Command4, Qt::LeftButton);
        QVERIFY(!c.f.isVisible());
        // The main window comes back by itself, at its old place, with fields, levels and
        // clipboard text as they were.
        QTRY_VERIFY(c.f.isVisible());
        QCOMPARE(c.f.pos(), QPoint(123, 45));
        QVERIFY(!c.f.Timer1->isActive());
        QCOMPARE(ValueTexts(c.f), values);
        QCOMPARE(LevelTexts(c.f), levels);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        // A Form2 from an earlier capture stays hidden and keeps its old picture; on a first
        // capture none is created.
        if (earlierSnapshot) {
            QVERIFY(!LoadedForm2()->isVisible());
            QCOMPARE(LoadedForm2()->Picture1->Image(), earlier);
        } else {
            QCOMPARE(LoadedForm2(), nullptr);
        }
    }

    void escapeGoesBackWithoutAPick() {
        Capturing c;
        Form2* form2 = c.Capture();
        QVERIFY(form2);
        QTest::keyClick(form2, Qt::Key_A);  // other keys do nothing
        QVERIFY(form2->isVisible());
        QVERIFY(!c.f.isVisible());
        QTest::keyClick(form2, Qt::Key_Escape);
        QVERIFY(c.f.isVisible());
        QVERIFY(!form2->isVisible());
        QCOMPARE(c.f.pos(), QPoint(123, 45));
        // Escape picks nothing. The fields keep the coral the window opens with, and the sliders
        // keep its negated levels.
        QCOMPARE(ValueTexts(c.f), (QStringList{"5275647", "FF7F50", "coral", "коралл"}));
        QCOMPARE(SliderValues(c.f), (QList<int>{-255, -127, -80, 0}));
    }

    // Each screen's picture at its native rectangle, whatever its own scale.
    void monitorsArePutWhereTheyLie_data() {
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<QSize>("size");
        QTest::newRow("side by side")
            << QList<QRect>{{0, 0, 100, 100}, {100, 0, 200, 80}} << QSize(300, 100);
        QTest::newRow("mixed scales, one below")
            << QList<QRect>{{0, 0, 200, 200}, {200, 40, 100, 60}, {0, 200, 50, 10}}
            << QSize(300, 210);
        // The image reaches from 0, 0 to the far corner of all monitors, not from their joint
        // top-left. Monitors spanning x 40 to 200 and y 0 to 120 give 200 by 120.
        QTest::newRow("not from the corner")
            << QList<QRect>{{40, 20, 100, 100}, {140, 0, 60, 30}} << QSize(200, 120);
    }

    void monitorsArePutWhereTheyLie() {
        QFETCH(QList<QRect>, monitors);
        QFETCH(QSize, size);
        QList<MonitorPicture> pictures;
        for (int i = 0; i < monitors.size(); ++i) {
            QImage picture = Synthetic(monitors[i].size());
            // Each monitor gets its own fill, a multiple of 0x102030, plus white dots along a
            // diagonal, so a shifted or flipped copy would show.
            picture.fill(ToQColor(0x102030 * (i + 1)));
            for (int x = 0; x < picture.width(); x += 3)
                picture.setPixelColor(x, x % picture.height(), Qt::white);
            pictures.append({monitors[i], picture});
        }
        const QImage desktopImage = ComposeDesktop(pictures);
        QCOMPARE(desktopImage.size(), size);
        QRegion covered;
        for (const MonitorPicture& m : pictures) {
            // Monitor rectangles index the image directly. Each picture is converted to the
            // image's format so that only pixels are compared.
            QCOMPARE(desktopImage.copy(m.pixels), m.picture.convertToFormat(desktopImage.format()));
            covered += m.pixels;
        }
        // Black between the monitors.
        for (const QRect& gap : QRegion(desktopImage.rect()).subtracted(covered)) {
            QCOMPARE(desktopImage.pixelColor(gap.topLeft()), QColor(Qt::black));
            QCOMPARE(desktopImage.pixelColor(gap.bottomRight()), QColor(Qt::black));
        }
    }

    void noMonitorPictureIsNoSnapshot() {
        // When every monitor picture is null, there is no snapshot at all.
        QVERIFY(ComposeDesktop({{{0, 0, 5, 10}, QImage()}, {{5, 0, 5, 10}, QImage()}}).isNull());
        // Solid() is larger than its monitor: it stays inside it all the same.
        const QImage half =
            ComposeDesktop({{{0, 0, 5, 10}, Solid(0xFF)}, {{5, 0, 5, 10}, QImage()}});
        // With one picture only, its monitor is filled, clipped to 5 by 10 although Solid is 40 by
        // 30, and 0xFF reads back as red. The monitor without a picture stays black.
        QCOMPARE(half.pixelColor(2, 2), QColor(Qt::red));
        QCOMPARE(half.pixelColor(7, 2), QColor(Qt::black));
    }

    void closingTheMainWindowUnloadsTheOthersInOrder() {
        QStringList closed;
        // Records the object name of each widget that receives a close event; returning false lets
        // the close go ahead.
        struct Recorder : QObject {
            QStringList* closed;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Close) *closed << o->objectName();
                return false;
            }
        } recorder;
        recorder.closed = &closed;
        {
            Capturing c;
            Form2* form2 = c.Capture();
            QVERIFY(form2);
            form2->Cancel();
            QTest::mouseClick(c.f.Command3, Qt::LeftButton);
            about& a = c.f.AboutWindow();
            QVERIFY(a.isVisible());
            for (QWidget* w : std::initializer_list<QWidget*>{form2, &c.f.Preview(), &a, &c.f}) {
                // The filter is installed only after Form2 was cancelled and the about window
                // opened, so only the closes that follow closing the main window are recorded.
                w->installEventFilter(&recorder);
            }
            QVERIFY(c.f.close());
            // The main window closes first, then Form2, Form3 and the about window, in that order.
            QCOMPARE(closed, (QStringList{"Form1", "Form2", "Form3", "about"}));
            QVERIFY(!c.f.isVisible());  // the capture window's unload does not bring it back
            QVERIFY(!a.isVisible());
            QVERIFY(!c.f.Preview().isVisible());
        }
    }
};

PIGMIK_WIDGET_TEST_MAIN(CaptureTest)
#include "test_capture.moc"

// A picture area given a maker instead of a picture: the picture is made once, when it is first
// read or drawn, and an area shows and reports the same as one given the picture itself.
#include <functional>

#include "Controls.h"
#include "WidgetTest.h"

namespace {

// Builds the same 30x20 picture on every call, so separately made copies compare equal. Red
// reaches 232 and green 228, both in range. The blue checkerboard changes at every pixel, so any
// shift or scaling in the drawing would show up as a difference.
QImage Stripes() {
    QImage image(30, 20, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixelColor(x, y, QColor(x * 8, y * 12, (x + y) % 2 ? 255 : 0));
        }
    }
    return image;
}

}  // namespace

class PictureBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void madeOnceWhenFirstReadOrDrawn_data() {
        QTest::addColumn<bool>("drawFirst");
        QTest::newRow("read first") << false;
        QTest::newRow("drawn first") << true;
    }
    // made counts the maker's calls. It must still be 0 after SetImageMaker and must stay at 1
    // after a second read. The drawFirst row grabs the widget before the first Image() call, so a
    // draw alone has to build the picture.
    void madeOnceWhenFirstReadOrDrawn() {
        QFETCH(bool, drawFirst);
        QWidget window;
        auto* box = new PictureBox(&window);
        box->setGeometry(5, 5, 40, 30);
        int made = 0;
        box->SetImageMaker([&made] {
            ++made;
            return Stripes();
        });
        QCOMPARE(made, 0);
        QImage drawn;
        if (drawFirst) drawn = box->grab().toImage();
        QCOMPARE(box->Image(), Stripes());
        QCOMPARE(made, 1);
        if (!drawFirst) drawn = box->grab().toImage();
        QCOMPARE(box->Image(), Stripes());
        QCOMPARE(made, 1);

        // A second box with the same geometry that was given the picture directly. Its grab must
        // equal the lazy box's grab pixel for pixel.
        auto* given = new PictureBox(&window);
        given->setGeometry(box->geometry());
        given->SetImage(Stripes());
        QCOMPARE(drawn, given->grab().toImage());
    }

    // A picture set after a maker replaces it without the maker ever being called. A maker set
    // after a picture wins in turn.
    void theLastOfPictureAndMakerHolds() {
        PictureBox box(nullptr);
        bool made = false;
        box.SetImageMaker([&made] {
            made = true;
            return Stripes();
        });
        QImage plain(4, 4, QImage::Format_RGB32);
        plain.fill(Qt::red);
        box.SetImage(plain);
        QCOMPARE(box.Image(), plain);
        QVERIFY(!made);

        box.SetImageMaker([] { return Stripes(); });
        QCOMPARE(box.Image(), Stripes());
    }
};

PIGMIK_WIDGET_TEST_MAIN(PictureBoxTest)
#include "test_picture_box.moc"

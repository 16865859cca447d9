// The swatch grid, the palette and the capture window driven by keys alone: every key-driven
// pick must equal the mouse pick at the same place, and a screen reader must find the grid's
// 140 cells.
#include <QAccessible>
#include <QMouseEvent>
#include <QRadioButton>

#include "ColorViews.h"
#include "Form2.h"
#include "Magnifier.h"
#include "NamedSwatches.h"
#include "ScreenCapture.h"
#include "ViewKeys.h"
#include "WidgetTest.h"

namespace {

// Checks that key-driven picks in the main window's swatch grid and palette, and in its capture
// window, match mouse picks. Each comparison builds two fixture windows, drives one by keys and
// one by mouse, then compares ShownColor or CapturedColor, ValueTexts and SliderValues across the
// pair. Shown opens a plain window. Capturing first swaps in a synthetic snapshot whose pixels
// each encode their own coordinates, so a captured colour proves which pixel was picked. A window
// must be shown and active, and the target widget focused, before keys are sent. Grid cells are
// numbered down each column, while the accessible table lists them in reading order.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Keys = QList<Key>;

// Sends the clicks in list order, each with its own modifiers, so a row such as Shift+Down then
// Left is replayed exactly.
void Press(QWidget* w, const Keys& keys) {
    for (const Key& k : keys) QTest::keyClick(w, k.key, k.modifiers);
}

// Every pixel of the synthetic snapshot has a colour of its own, so a pick names its pixel.
ColorValue Encoded(QPoint p) {
    // The low bytes of x and y fill the first two components, and their high parts share the third
    // as two nibbles. For example, (299, 199) gives 43, 199 and 1<<4|0 = 16. This stays unique
    // while both coordinates are below 4096.
    return ComposeColor(p.x() & 0xFF, p.y() & 0xFF, ((p.x() >> 8) << 4) | (p.y() >> 8));
}

// RRGGBB, as the descriptions tell a colour.
QString HexOf(ColorValue color) {
    // Concatenates the HexPart of red, green and blue, in that order.
    return QString::fromStdString(HexPart(GetRed(color)) + HexPart(GetGreen(color)) +
                                  HexPart(GetBlue(color)));
}

// Fills the image one pixel at a time through Encoded, so every pixel of a 300×200 snapshot is
// distinct.
QImage Synthetic(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) image.setPixelColor(x, y, ToQColor(Encoded({x, y})));
    }
    return image;
}

// A shown main window on coral.
struct Shown {
    Form1 f;
    // Shows and activates the window so key clicks have a window to land in; ShownColor then
    // starts at 5275647, the coral value that escapeStillCancels expects.
    Shown() {
        f.show();
        f.activateWindow();
    }
    // Dereferences the SwatchKeys child of Picture3 directly, so the grid must have one.
    SwatchKeys& grid() { return *f.Picture3->findChild<SwatchKeys*>(); }
    PaletteKeys& palette() { return *f.Picture2->findChild<PaletteKeys*>(); }
};

// A main window whose captures show the synthetic snapshot.
struct Capturing {
    Form1 f;
    Capturing() {
        // The source is installed before show so that every later capture uses the synthetic image
        // rather than the screen.
        f.Capture().SetSnapshotSource([] { return Synthetic({300, 200}); });
        f.show();
    }
    // "Захват", then the snapshot on screen; nullptr if it never comes.
    Form2* Capture() {
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        Form2& form2 = f.CaptureWindow();
        // CaptureWindow returns the same Form2 each time, so a second Capture waits for that same
        // form to reappear; the wait is capped at 3000 ms.
        return QTest::qWaitFor([&] { return form2.isVisible(); }, 3000) ? &form2 : nullptr;
    }
};

// CellRect is relative to the contents area, so the contents rect's top-left is added to get a
// point in Picture3's own coordinates.
QPoint CellCentre(const Form1& f, int cell) {
    const SwatchGrid::Rect r = SwatchGrid::CellRect(cell);
    return f.Picture3->contentsRect().topLeft() +
           QPoint(r.left + r.width / 2, r.top + r.height / 2);
}

}  // namespace

// Registers Keys as a metatype so addColumn<Keys> and QFETCH can carry a list of key presses.
Q_DECLARE_METATYPE(Keys)

class KeyboardPicksTest : public QObject {
    Q_OBJECT

  private slots:
    // The rows imply 7 cells per column and 20 columns. Right from 0 lands on 7, End from 9
    // (column 1, row 2) lands on 19*7+2 = 135, and Page Down from 15 (column 2, row 1) lands on
    // that column's bottom, 20.
    void gridKeysMoveTheFocusCell_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<int>("cell");  // numbered down each column
        QTest::newRow("down") << 0 << Keys{{Qt::Key_Down}, {Qt::Key_Down}} << 2;
        QTest::newRow("right") << 0 << Keys{{Qt::Key_Right}} << 7;
        QTest::newRow("up at the top stays") << 7 << Keys{{Qt::Key_Up}} << 7;
        QTest::newRow("left at the edge stays") << 3 << Keys{{Qt::Key_Left}} << 3;
        QTest::newRow("down at the bottom stays") << 6 << Keys{{Qt::Key_Down}} << 6;
        QTest::newRow("End: end of the row") << 9 << Keys{{Qt::Key_End}} << 135;
        QTest::newRow("Home: start of the row") << 135 << Keys{{Qt::Key_Home}} << 2;
        QTest::newRow("Ctrl+End: last cell")
            << 9 << Keys{{Qt::Key_End, Qt::ControlModifier}} << 139;
        QTest::newRow("Ctrl+Home: first cell")
            << 100 << Keys{{Qt::Key_Home, Qt::ControlModifier}} << 0;
        QTest::newRow("Page Down: column bottom") << 15 << Keys{{Qt::Key_PageDown}} << 20;
        QTest::newRow("Page Up: column top") << 20 << Keys{{Qt::Key_PageUp}} << 14;
    }
    void gridKeysMoveTheFocusCell() {
        QFETCH(int, start);
        QFETCH(Keys, keys);
        QFETCH(int, cell);
        Shown s;
        // Focus goes to Picture3 before the focus cell is set, so the clicks reach the grid's key
        // handling.
        s.f.Picture3->setFocus();
        s.grid().SetFocusCell(start);
        Press(s.f.Picture3, keys);
        QCOMPARE(s.grid().FocusCell(), cell);
        // Only Space or Enter picks, so every row leaves the start colour in place.
        QCOMPARE(s.f.ShownColor, 5275647);  // moving picks nothing
    }

    // Space and Enter pick the focus cell as a left click on it does.
    void gridKeyPickEqualsClick_data() {
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("key");
        QTest::newRow("first, Space") << 0 << int(Qt::Key_Space);
        QTest::newRow("middle, Enter") << 66 << int(Qt::Key_Return);
        QTest::newRow("spare white, keypad Enter") << 139 << int(Qt::Key_Enter);
    }
    void gridKeyPickEqualsClick() {
        QFETCH(int, cell);
        QFETCH(int, key);
        Shown byKey, byMouse;
        byKey.f.activateWindow();
        // Two windows are open, so byKey must be the active window before its keys count.
        QVERIFY(QTest::qWaitForWindowActive(&byKey.f));
        byKey.f.Picture3->setFocus();
        byKey.grid().SetFocusCell(cell);
        QTest::keyClick(byKey.f.Picture3, static_cast<Qt::Key>(key));
        QTest::mouseClick(byMouse.f.Picture3, Qt::LeftButton, {}, CellCentre(byMouse.f, cell));
        // The key pick must equal the cell's own value; the mouse window then checks that every
        // text field and slider moved the same way.
        QCOMPARE(byKey.f.ShownColor, SwatchGrid::Cells()[cell].value);
        QCOMPARE(ValueTexts(byKey.f), ValueTexts(byMouse.f));
        QCOMPARE(SliderValues(byKey.f), SliderValues(byMouse.f));
    }

    void gridIsATableOf140Cells() {
        Shown s;
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(s.f.Picture3);
        QCOMPARE(grid->role(), QAccessible::Table);
        QCOMPARE(grid->childCount(), 140);
        QAccessibleTableInterface* table = grid->tableInterface();
        QVERIFY(table);
        // One cell a row, in reading order: a reader reads one cell at every move.
        QCOMPARE(table->rowCount(), SwatchGrid::kCells);
        QCOMPARE(table->columnCount(), 1);
        QSet<QString> names;
        for (int row = 0; row < SwatchGrid::kRows; ++row) {
            for (int column = 0; column < SwatchGrid::kColumns; ++column) {
                // read counts row by row as a reader moves, while number counts down columns as
                // the grid stores cells. For example, row 1, column 2 is read 22 but number 15.
                const int read = row * SwatchGrid::kColumns + column;
                QAccessibleInterface* cell = table->cellAt(read, 0);
                QVERIFY(cell);
                const int number = column * SwatchGrid::kRows + row;
                const QString name = cell->text(QAccessible::Name);
                const ColorValue value = SwatchGrid::Cells()[number].value;
                const QString hex = QString::fromStdString(
                    HexPart(GetRed(value)) + HexPart(GetGreen(value)) + HexPart(GetBlue(value)));
                QVERIFY2(name.endsWith(QLatin1Char(' ') + hex), qPrintable(name));
                // The hex and its space take 7 characters, so a longer name has a colour name in
                // front.
                QVERIFY2(name.size() > 7, qPrintable(name));  // a name before the value
                QCOMPARE(cell->role(), QAccessible::Cell);
                QCOMPARE(cell->tableCellInterface()->rowIndex(), read);
                QCOMPARE(cell->tableCellInterface()->columnIndex(), 0);
                QCOMPARE(grid->indexOfChild(cell), read);
                // Exactly the cells whose value equals ShownColor report selected; at start that
                // is coral.
                QCOMPARE(cell->state().selected, value == s.f.ShownColor);
                names << name;
            }
        }
        QVERIFY(names.contains(QStringLiteral("coral FF7F50")));
        // Coral is picked at start: it is the table's one selected cell.
        QCOMPARE(table->selectedCellCount(), 1);
        QCOMPARE(table->selectedCells().front()->text(QAccessible::Name),
                 QStringLiteral("coral FF7F50"));
        QCOMPARE(table->selectedCells().front()->text(QAccessible::Description),
                 QStringLiteral("коралл"));
        // A cell's press action picks it.
        QAccessibleInterface* first = table->cellAt(0, 0);
        // Pressing through the action interface must pick like a click and move the selection to
        // cell 0.
        first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(s.f.ShownColor, SwatchGrid::Cells()[0].value);
        QVERIFY(first->state().selected);
    }

    // Tab reaches the grid, the focus belongs to its focus cell, and a click does not move the
    // keyboard focus.
    void gridFocus() {
        Shown s;
        QVERIFY(QTest::qWaitForWindowActive(&s.f));
        s.f.Option4->setFocus();
        // Tab from Option4 must land on Picture3, so the grid follows Option4 in the tab order.
        QTest::keyClick(s.f.Option4, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s.f.Picture3);
        // It starts on the picked colour's cell.
        QCOMPARE(SwatchGrid::Cells()[s.grid().FocusCell()].value, 5275647);
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(s.f.Picture3);
        // The widget itself is not reported focused; the focus is reported on its focus cell,
        // which starts on coral.
        QVERIFY(!grid->state().focused);
        QCOMPARE(grid->focusChild()->text(QAccessible::Name), QStringLiteral("coral FF7F50"));
        QVERIFY(grid->focusChild()->state().focused);
        s.f.Command1->setFocus();
        // Command1 holds the focus before the click, and it must keep it while cell 5 is still
        // picked.
        QTest::mouseClick(s.f.Picture3, Qt::LeftButton, {}, CellCentre(s.f, 5));
        QCOMPARE(QApplication::focusWidget(), s.f.Command1);
        QCOMPARE(s.f.ShownColor, SwatchGrid::Cells()[5].value);
    }

    void paletteKeysMoveTheCrossHair_data() {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QPoint>("move");
        QTest::newRow("one right") << Keys{{Qt::Key_Right}} << QPoint(1, 0);
        // Shift multiplies a step by ten.
        QTest::newRow("Shift: ten up") << Keys{{Qt::Key_Up, Qt::ShiftModifier}} << QPoint(0, -10);
        QTest::newRow("left and down")
            << Keys{{Qt::Key_Left}, {Qt::Key_Down}, {Qt::Key_Down}} << QPoint(-1, 2);
        QTest::newRow("far left stops at the edge")
            << Keys(20, {Qt::Key_Left, Qt::ShiftModifier}) << QPoint(-120, 0);
        QTest::newRow("far down stops at the edge")
            << Keys(10, {Qt::Key_Down, Qt::ShiftModifier}) << QPoint(0, 40);
    }
    void paletteKeysMoveTheCrossHair() {
        QFETCH(Keys, keys);
        QFETCH(QPoint, move);
        Shown byKey, byMouse;
        // Both windows get the same Option6 click so their palettes start alike before either is
        // driven.
        for (Shown* s : {&byKey, &byMouse}) QTest::mouseClick(s->f.Option6, Qt::LeftButton);
        byKey.f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&byKey.f));
        byKey.f.Picture2->setFocus();
        const QPoint start = byKey.palette().Position();
        QCOMPARE(start, QPoint(120, 41));
        Press(byKey.f.Picture2, keys);
        const QPoint at = byKey.palette().Position();
        QCOMPARE(at, start + move);
        // The accessible description must carry the new "x, y" after each move, before anything is
        // picked.
        QVERIFY(QAccessible::queryAccessibleInterface(byKey.f.Picture2)
                    ->text(QAccessible::Description)
                    .contains(QStringLiteral("%1, %2").arg(at.x()).arg(at.y())));
        QCOMPARE(byKey.f.ShownColor, 5275647);  // moving picks nothing
        QTest::keyClick(byKey.f.Picture2, Qt::Key_Space);
        // The mouse lands on the same point in byMouse's palette, offset by its contents rect.
        QTest::mouseClick(byMouse.f.Picture2, Qt::LeftButton, {},
                          byMouse.f.Picture2->contentsRect().topLeft() + at);
        QVERIFY(byKey.f.ShownColor != 5275647);
        QCOMPARE(ValueTexts(byKey.f), ValueTexts(byMouse.f));
        QCOMPARE(SliderValues(byKey.f), SliderValues(byMouse.f));
    }

    // The reader hears the colour the palette shows under the cross-hair, at its corners too,
    // whether or not the palette's picture has been made yet.
    void paletteDescriptionTellsTheColourShown_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::newRow("top left") << QPoint(0, 0);
        QTest::newRow("top right") << QPoint(239, 0);
        QTest::newRow("bottom left") << QPoint(0, 81);
        QTest::newRow("bottom right") << QPoint(239, 81);
        QTest::newRow("inside") << QPoint(17, 63);
    }
    void paletteDescriptionTellsTheColourShown() {
        QFETCH(QPoint, pixel);
        Form1 f;
        // The window is never shown, so the description must be correct before any painting.
        f.Picture2->findChild<PaletteKeys*>()->SetPosition(pixel);
        const QString description =
            QAccessible::queryAccessibleInterface(f.Picture2)->text(QAccessible::Description);
        // The expected colour is read from the palette's own Image at that pixel, not computed
        // separately.
        const ColorValue shown = FromQColor(f.Picture2->Image().pixelColor(pixel));
        const QString told =
            QStringLiteral("Точка %1, %2: %3. ").arg(pixel.x()).arg(pixel.y()).arg(HexOf(shown));
        QVERIFY2(description.startsWith(told), qPrintable(description));
    }

    // In the capture window the arrows move the pointer by device pixels and Space or Enter
    // picks under it, as a press there does.
    void captureKeyPickEqualsPress_data() {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QPoint>("picked");
        QTest::newRow("Space where it is")
            << QPoint(50, 40) << Keys{{Qt::Key_Space}} << QPoint(50, 40);
        QTest::newRow("one right, Enter")
            << QPoint(50, 40) << Keys{{Qt::Key_Right}, {Qt::Key_Return}} << QPoint(51, 40);
        QTest::newRow("Shift: ten down, one left")
            << QPoint(50, 40)
            << Keys{{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Left}, {Qt::Key_Space}}
            << QPoint(49, 50);
        QTest::newRow("kept on the snapshot")
            << QPoint(2, 1)
            << Keys{{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Up}, {Qt::Key_Enter}}
            << QPoint(0, 0);
    }
    void captureKeyPickEqualsPress() {
        QFETCH(QPoint, start);
        QFETCH(Keys, keys);
        QFETCH(QPoint, picked);
        Capturing c;
        Form1& f = c.f;
        QVERIFY(c.Capture());
        Form2& form2 = f.CaptureWindow();
        auto* lens = form2.findChild<Magnifier*>();
        QVERIFY(lens);
        QVERIFY(lens->isVisible());
        // QTRY_COMPARE waits until the capture window owns the focus, or the keys below would go
        // elsewhere.
        QTRY_COMPARE(QApplication::focusWidget(), &form2);  // keys reach it at once
        lens->MoveTo(start);
        Press(&form2, keys);
        // A key pick closes the window, just as a press does.
        QVERIFY(!form2.isVisible());
        // Because Encoded is unique per pixel, an equal colour proves the pointer ended on the
        // expected pixel.
        QCOMPARE(form2.CapturedColor, Encoded(picked));
        const QStringList byKey = ValueTexts(f);

        QVERIFY(c.Capture());
        // Sent by hand: QTest takes the point (0, 0) for the widget's centre.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(picked),
                          form2.Picture1->mapToGlobal(QPointF(picked)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // The press goes to Picture1 in its own coordinates, reusing the same Form2 shown again by
        // the second Capture.
        QApplication::sendEvent(form2.Picture1, &press);
        QCOMPARE(form2.CapturedColor, Encoded(picked));
        QCOMPARE(ValueTexts(f), byKey);
    }

    // The lens stays whole on the screen and never covers the pixel being picked.
    void lensStaysBesideTheHotSpot_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::newRow("top left") << QPoint(1, 1);
        QTest::newRow("middle") << QPoint(150, 100);
        QTest::newRow("right edge") << QPoint(299, 100);
        QTest::newRow("bottom right") << QPoint(299, 199);
    }
    void lensStaysBesideTheHotSpot() {
        QFETCH(QPoint, pixel);
        Form1 f;
        Form2& form2 = f.CaptureWindow();
        // Window and picture are both placed at the origin at snapshot size, so widget, window and
        // image coordinates agree.
        form2.setGeometry(0, 0, 300, 200);
        form2.Picture1->setGeometry(0, 0, 300, 200);
        form2.ShowSnapshot(Synthetic({300, 200}));
        auto* lens = form2.findChild<Magnifier*>();
        QTest::mouseMove(form2.Picture1, pixel);
        // The lens follows the mouse asynchronously, so its Pixel is polled until it matches.
        QTRY_COMPARE(lens->Pixel(), pixel);
        QVERIFY(form2.rect().contains(lens->geometry()));
        // An 8-pixel margin around the lens must stay clear of the picked pixel.
        QVERIFY(!lens->geometry().adjusted(-8, -8, 8, 8).contains(pixel));
        // It shows the pixel's value and the window tells it.
        QVERIFY(lens->accessibleDescription().endsWith(HexOf(Encoded(pixel))));
        const QImage drawn = lens->grab().toImage();
        // The centre block lies kReach zoomed blocks in from a 1-pixel offset, then half a block
        // further, and it shows the picked pixel itself.
        const QPoint centre(1 + Magnifier::kReach * Magnifier::kZoom + Magnifier::kZoom / 2,
                            1 + Magnifier::kReach * Magnifier::kZoom + Magnifier::kZoom / 2);
        QCOMPARE(FromQColor(drawn.pixelColor(centre)), Encoded(pixel));
        const QPoint left = centre - QPoint(Magnifier::kZoom, 0);
        // Column 0 has no left neighbour, so the left-block check runs only for x > 0.
        if (pixel.x() > 0)
            QCOMPARE(FromQColor(drawn.pixelColor(left)), Encoded(pixel - QPoint(1, 0)));
        // Cancel closes the window the test showed directly.
        form2.Cancel();
    }

    void escapeStillCancels() {
        Capturing c;
        Form2* form2 = c.Capture();
        QVERIFY(form2);
        // Moving the pointer first proves that Escape discards a moved pointer as well.
        QTest::keyClick(form2, Qt::Key_Right);
        QTest::keyClick(form2, Qt::Key_Escape);
        QVERIFY(!form2->isVisible());
        // All four value fields still hold the start colour, so nothing was picked.
        QCOMPARE(ValueTexts(c.f), (QStringList{"5275647", "FF7F50", "coral", "коралл"}));
    }
};

PIGMIK_WIDGET_TEST_MAIN(KeyboardPicksTest)
#include "test_keyboard_picks.moc"

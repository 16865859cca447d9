// The swatch grid, the name list, the palette and the view switch, driven through the real
// widgets.
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>

#include "ColorViews.h"
#include "NamedSwatches.h"
#include "PaletteImage.h"
#include "WidgetTest.h"

namespace {

// Colours that no catalogue row names, to start a pick from.
constexpr ColorValue kUnnamed = 5275646;

// Every field that a pick writes, for comparing in one go: value fields, level fields, sliders.
QStringList Fields(const Form1& f) {
    // Twelve entries in a fixed order: four value texts, four level texts, then the four slider
    // values, which is the order Expected builds.
    QStringList all = ValueTexts(f) + LevelTexts(f);
    for (int v : SliderValues(f)) all << QString::number(v);
    return all;
}

// Levels show red, green, blue and 0 for brightness, and the sliders hold the negated levels.
// Coral therefore gives 255, 127, 80, 0 and then −255, −127, −80, 0.
QStringList Expected(const char* decimal, const char* hex, const char* web, const char* rus,
                     int red, int green, int blue) {
    return {QString::fromUtf8(decimal), QString::fromUtf8(hex), QString::fromUtf8(web),
            QString::fromUtf8(rus),     QString::number(red),   QString::number(green),
            QString::number(blue),      QStringLiteral("0"),    QString::number(-red),
            QString::number(-green),    QString::number(-blue), QStringLiteral("0")};
}

// Everything a view switch must leave alone.
QStringList State(const Form1& f) {
    // Adds everything beyond the fields that a pick or a view switch could touch: the picked,
    // shown and last named colours, the hex parts and names, the three preview colours, and the
    // list's selection, current row and scroll position.
    QStringList s = Fields(f);
    s << QString::number(f.PickedColor) << QString::number(f.ShownColor)
      << QString::number(f.LastNamedColor) << f.HexRed << f.HexGreen << f.HexBlue << f.HexText
      << f.WebName << f.RusName;
    // Preview() is non-const, hence the const_cast; the colours are only read.
    Form3& p = const_cast<Form1&>(f).Preview();
    s << QString::number(p.Text1BackColor()) << QString::number(p.Text1ForeColor())
      << QString::number(p.Text2BackColor());
    for (const QListWidgetItem* item : f.List1->selectedItems()) {
        s << QStringLiteral("selected ") + item->text();
    }
    s << QStringLiteral("current %1").arg(f.List1->currentRow())
      << QStringLiteral("scroll %1").arg(f.List1->verticalScrollBar()->value());
    return s;
}

QPoint CellCentre(const Form1& f, int label) {
    // Labels count from 1 and CellRect from 0. Adding the contents rectangle's top-left skips the
    // frame, so the point lands in the middle of the cell.
    const SwatchGrid::Rect r = SwatchGrid::CellRect(label - 1);
    return f.Picture3->contentsRect().topLeft() +
           QPoint(r.left + r.width / 2, r.top + r.height / 2);
}

void ClickSwatch(Form1& f, int label) {
    QTest::mouseClick(f.Picture3, Qt::LeftButton, {}, CellCentre(f, label));
}

QPoint EntryCentre(QListWidget* list, int row) {
    // Scrolling first keeps the item's rectangle inside the viewport, where a click can reach it.
    list->scrollToItem(list->item(row));
    return list->visualItemRect(list->item(row)).center();
}

void ClickEntry(Form1& f, int row, Qt::MouseButton button = Qt::LeftButton) {
    // The viewport, not the list itself, receives the list's mouse events.
    QTest::mouseClick(f.List1->viewport(), button, {}, EntryCentre(f.List1, row));
}

ColorValue ItemData(const Form1& f, int row) {
    // Each item carries its colour value under ColorViews::kItemDataRole.
    return f.List1->item(row)->data(ColorViews::kItemDataRole).toInt();
}

int SelectedRow(const Form1& f) {
    const QList<QListWidgetItem*> items = f.List1->selectedItems();
    // Returns −1 when nothing is selected, otherwise the row of the first selected item.
    return items.isEmpty() ? -1 : f.List1->row(items.front());
}

void ShowWindow(Form1& f) {
    f.show();
    // QVERIFY returns only from this helper; the calling test goes on.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
}

}  // namespace

class ColorViewsTest : public QObject {
    Q_OBJECT

  private slots:
    // The picture on Picture3: every cell flat in its colour at its pixel boundaries.
    void swatchPictureHasEveryCellInItsColour() {
        Form1 f;
        const QImage& image = f.Picture3->Image();
        // Twenty columns of 12 pixels and seven rows of 11 to 13 pixels. rowTops gives each row's
        // top and, one step on, the next row's, ending at 82.
        QCOMPARE(image.size(), QSize(240, 82));
        const int rowTops[] = {0, 11, 24, 35, 47, 58, 71, 82};
        for (int column = 0; column < 20; ++column) {
            for (int row = 0; row < 7; ++row) {
                // Cells run column by column, so the index is column × 7 + row.
                const QColor colour =
                    ToQColor(SwatchGrid::Cells()[static_cast<std::size_t>(column * 7 + row)].value);
                for (int y = rowTops[row]; y < rowTops[row + 1]; ++y) {
                    for (int x = 12 * column; x < 12 * column + 12; ++x) {
                        QVERIFY2(image.pixelColor(x, y) == colour,
                                 qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    }
                }
            }
        }
        // Red first, as the web writes them: coral, magenta, aqua.
        QCOMPARE(image.pixelColor(53, 52), QColor(0xFF, 0x7F, 0x50));
        // 222, 40 lies in column 18 and row 3, cell 18 × 7 + 3 = 129, which is Label130. 234, 16
        // lies in column 19 and row 1, cell 134, which is Label135. Coral at 53, 52 is column 4,
        // row 4, cell 32, which is Label33.
        QCOMPARE(image.pixelColor(222, 40), QColor(0xFF, 0x00, 0xFF));
        QCOMPARE(image.pixelColor(234, 16), QColor(0x00, 0xFF, 0xFF));
        // The contents area is one row taller than the 82-row image; clicks on that extra row are
        // tested below.
        QCOMPARE(f.Picture3->contentsRect().size(), QSize(240, 83));
    }

    void palettePictureIsTheInterpolatedTable() {
        Form1 f;
        const QImage& image = f.Picture2->Image();
        QCOMPARE(image.size(), QSize(240, 82));
        // Pixels() runs row by row, 240 to a row.
        const auto pixels = PaletteImage::Pixels();
        for (int y = 0; y < 82; ++y) {
            for (int x = 0; x < 240; ++x) {
                QVERIFY(image.pixelColor(x, y) ==
                        ToQColor(pixels[static_cast<std::size_t>(y * 240 + x)]));
            }
        }
        QCOMPARE(image.pixelColor(0, 38), QColor(0xEE, 0x2C, 0x24));
        QCOMPARE(image.pixelColor(120, 38), QColor(0x00, 0xA9, 0xE7));
        QCOMPARE(image.pixelColor(100, 1), QColor(Qt::white));
        QCOMPARE(image.pixelColor(100, 79), QColor(Qt::black));
        // The last image column lies under the border.
        QCOMPARE(f.Picture2->contentsRect().size(), QSize(239, 82));
    }

    void swatchClickPicksTheCell_data() {
        QTest::addColumn<int>("label");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("Label1 black") << 1 << Expected("0", "000000", "black", "чёрный", 0, 0, 0);
        QTest::newRow("Label33 coral")
            << 33 << Expected("5275647", "FF7F50", "coral", "коралл", 255, 127, 80);
        QTest::newRow("Label130 magenta")
            << 130 << Expected("16711935", "FF00FF", "magenta или fuchsia", "лиловый", 255, 0, 255);
        QTest::newRow("Label135 aqua")
            << 135 << Expected("16776960", "00FFFF", "cyan или aqua", "бирюзовый", 0, 255, 255);
        QTest::newRow("Label134 ghostwhite")
            << 134 << Expected("16775416", "F8F8FF", "ghostwhite", "белый призрак", 248, 248, 255);
        // The last three labels all hold white.
        for (int label : {138, 139, 140}) {
            QTest::addRow("Label%d white", label)
                << label << Expected("16777215", "FFFFFF", "white", "белый", 255, 255, 255);
        }
    }

    void swatchClickPicksTheCell() {
        QFETCH(int, label);
        QFETCH(QStringList, fields);
        Form1 f;
        ShowWindow(f);
        // Starting from a colour that no row names makes every field change on the pick.
        ShowThroughValue(f, kUnnamed);
        ClickSwatch(f, label);
        QCOMPARE(Fields(f), fields);
        const ColorValue value = fields[0].toInt();
        QCOMPARE(f.PickedColor, value);
        QCOMPARE(f.ShownColor, value);
        QCOMPARE(f.LastNamedColor, value);
        QCOMPARE(f.Preview().Text1BackColor(), value);
        QCOMPARE(f.Preview().Text2BackColor(), value);
        // The same cell again writes the same fields.
        ClickSwatch(f, label);
        QCOMPARE(Fields(f), fields);
    }

    // Every pixel inside the grid picks the colour drawn there; the row of background under
    // the picture picks the bottom cell above it.
    void everyPixelOfTheGridPicksWhatItShows() {
        Form1 f;
        ShowWindow(f);
        const QRect inside = f.Picture3->contentsRect();
        const QImage& image = f.Picture3->Image();
        for (int y = 0; y < inside.height(); ++y) {
            for (int x = 0; x < inside.width(); ++x) {
                // The value is reset before each of the 240 × 83 clicks, so each pick has
                // something to change.
                ShowThroughValue(f, kUnnamed);
                QTest::mouseClick(f.Picture3, Qt::LeftButton, {}, inside.topLeft() + QPoint(x, y));
                // y reaches the extra row under the image, whose clicks pick the bottom cell;
                // std::min folds y = 82 onto image row 81.
                const ColorValue shown = FromQColor(image.pixelColor(x, std::min(y, 81)));
                QVERIFY2(f.PickedColor == shown, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
    }

    void gridIgnoresWhatIsNoClickOnASwatch() {
        Form1 f;
        ShowWindow(f);
        const QStringList before = Fields(f);
        // The border. (QTest reads the point 0, 0 as the widget's centre.)
        for (QPoint p : {QPoint(1, 0), QPoint(1, 40), QPoint(243, 40), QPoint(120, 86)}) {
            // Frame points on the left and right edges and below the picture; each must leave all
            // fields as they were.
            QTest::mouseClick(f.Picture3, Qt::LeftButton, {}, p);
            QCOMPARE(Fields(f), before);
        }
        // The right and middle buttons.
        for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
            QTest::mouseClick(f.Picture3, b, {}, CellCentre(f, 1));
            QCOMPARE(Fields(f), before);
        }
        // Down on one swatch and up on another.
        QTest::mousePress(f.Picture3, Qt::LeftButton, {}, CellCentre(f, 1));
        // Press on Label1 and release on Label2: no pick.
        QTest::mouseRelease(f.Picture3, Qt::LeftButton, {}, CellCentre(f, 2));
        QCOMPARE(Fields(f), before);
        // The click is raised when the button comes up, not before.
        QTest::mousePress(f.Picture3, Qt::LeftButton, {}, CellCentre(f, 1));
        QCOMPARE(Fields(f), before);
        QTest::mouseRelease(f.Picture3, Qt::LeftButton, {}, CellCentre(f, 1));
        // Label1 is black, value 0, so the pick shows once the button comes up on the same cell it
        // went down on.
        QCOMPARE(f.Text2[0]->text(), QStringLiteral("0"));
    }

    void listHoldsTheNamesInTheirOrderWithNothingSelected() {
        Form1 f;
        QListWidget* list = f.List1;
        // 140 rows in catalogue order with sorting off; each row's text and value come straight
        // from NameList::Entries.
        QCOMPARE(list->count(), 140);
        QVERIFY(!list->isSortingEnabled());
        const auto entries = NameList::Entries();
        for (int row = 0; row < 140; ++row) {
            const NameList::Entry& e = entries[static_cast<std::size_t>(row)];
            QCOMPARE(list->item(row)->text(),
                     QString::fromLatin1(e.name.data(), static_cast<qsizetype>(e.name.size())));
            QCOMPARE(ItemData(f, row), e.value);
        }
        QCOMPARE(list->item(59)->text(), QStringLiteral("Lavendar"));
        QCOMPARE(list->item(81)->text(), QStringLiteral("Mediumauqamarine"));
        // At start nothing is selected and there is no current row.
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(list->currentRow(), -1);
    }

    void listClickPicksTheEntry_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("first") << 0 << "Aliceblue"
                               << Expected("16775408", "F0F8FF", "aliceblue", "синяя Алиса", 240,
                                           248, 255);
        QTest::newRow("last") << 139 << "Yellowgreen"
                              << Expected("3329434", "9ACD32", "yellowgreen", "желто-зелёный", 154,
                                          205, 50);
        // Aqua and Cyan, rows 2 and 20, hold one value and show one combined web name; Fuchsia and
        // Magenta do the same.
        const QStringList aqua =
            Expected("16776960", "00FFFF", "cyan или aqua", "бирюзовый", 0, 255, 255);
        QTest::newRow("Aqua") << 2 << "Aqua" << aqua;
        QTest::newRow("Cyan") << 20 << "Cyan" << aqua;
        const QStringList magenta =
            Expected("16711935", "FF00FF", "magenta или fuchsia", "лиловый", 255, 0, 255);
        QTest::newRow("Fuchsia") << 45 << "Fuchsia" << magenta;
        QTest::newRow("Magenta") << 79 << "Magenta" << magenta;
        // The hex field writes the low byte first: 14184595 is 0xD87093 and shows as 9370D8.
        QTest::newRow("Mediumpurple")
            << 84 << "Mediumpurple"
            << Expected("14184595", "9370D8", "mediumpurple", "средне-фиолетовый", 147, 112, 216);
        QTest::newRow("Black") << 7 << "Black"
                               << Expected("0", "000000", "black", "чёрный", 0, 0, 0);
        QTest::newRow("White") << 136 << "White"
                               << Expected("16777215", "FFFFFF", "white", "белый", 255, 255, 255);
    }

    void listClickPicksTheEntry() {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QStringList, fields);
        Form1 f;
        ShowWindow(f);
        // Option5 brings the list into view, so its rows can be clicked.
        QTest::mouseClick(f.Option5, Qt::LeftButton);
        ShowThroughValue(f, kUnnamed);
        QCOMPARE(f.List1->item(row)->text(), name);
        ClickEntry(f, row);
        QCOMPARE(SelectedRow(f), row);
        QCOMPARE(Fields(f), fields);
        const ColorValue value = fields[0].toInt();
        QCOMPARE(f.PickedColor, value);
        QCOMPARE(f.ShownColor, value);
        QCOMPARE(f.LastNamedColor, value);
        QCOMPARE(f.HexText, fields[1]);
        QCOMPARE(f.Preview().Text1BackColor(), value);
        QCOMPARE(f.Preview().Text2BackColor(), value);
        // The pick paints the background and the grip and leaves the text black.
        QCOMPARE(f.Preview().Text1ForeColor(), 0);
    }

    // A list pick shows exactly what a swatch pick of the same colour shows, for every entry and
    // for each choice of what the preview follows.
    void listPickEqualsSwatchPick() {
        Form1 f;
        ShowWindow(f);
        QTest::mouseClick(f.Option5, Qt::LeftButton);
        struct Target {
            bool text, plus;
        };
        // The three preview targets: background, text, and background with the plus box down.
        for (Target t : {Target{false, false}, Target{true, false}, Target{false, true}}) {
            (t.text ? f.Option1 : f.Option2)->setChecked(true);
            f.Check1->setChecked(t.plus);
            for (int row = 0; row < f.List1->count(); ++row) {
                ShowThroughValue(f, kUnnamed);
                // All three preview colours are reset to 1 before each path, so both paths must
                // write them for the States to match.
                f.Preview().SetText1ForeColor(1);
                f.Preview().SetText1BackColor(1);
                f.Preview().SetText2BackColor(1);
                ClickEntry(f, row);
                const QStringList byList = State(f);
                ShowThroughValue(f, kUnnamed);
                f.Preview().SetText1ForeColor(1);
                f.Preview().SetText1BackColor(1);
                f.Preview().SetText2BackColor(1);
                // ShowThroughValue leaves the list's selection where the click put it, so the two
                // States match there as well.
                ShowThroughValue(f, ItemData(f, row));
                QCOMPARE(byList, State(f));
            }
        }
    }

    void clickOnTheSelectedEntryPicksAgain() {
        Form1 f;
        ShowWindow(f);
        QTest::mouseClick(f.Option5, Qt::LeftButton);
        ClickEntry(f, 84);
        ShowThroughValue(f, kUnnamed);
        QCOMPARE(SelectedRow(f), 84);
        // Clicking the entry that is already selected picks it again, even though the selection
        // does not change.
        ClickEntry(f, 84);
        QCOMPARE(f.PickedColor, 14184595);
        QCOMPARE(f.Text2[2]->text(), QStringLiteral("mediumpurple"));
    }

    // The Control key neither takes the selection away nor stops the pick.
    void controlKeepsTheSelection() {
        Form1 f;
        ShowWindow(f);
        QTest::mouseClick(f.Option5, Qt::LeftButton);
        ClickEntry(f, 40);
        ShowThroughValue(f, kUnnamed);
        QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          EntryCentre(f.List1, 40));
        // A Control-click on the selected entry keeps it selected and picks it. Control+Space
        // keeps it too, and Control+Down moves to row 41 and picks that.
        QCOMPARE(SelectedRow(f), 40);
        QCOMPARE(f.PickedColor, ItemData(f, 40));
        QTest::keyClick(f.List1, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(SelectedRow(f), 40);
        QTest::keyClick(f.List1, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(SelectedRow(f), 41);
        QCOMPARE(f.PickedColor, ItemData(f, 41));
    }

    // A list box picks when the button comes up: dragging through the list picks once, the
    // entry under the release.
    void dragThroughTheListPicksOnRelease() {
        Form1 f;
        ShowWindow(f);
        QTest::mouseClick(f.Option5, Qt::LeftButton);
        QListWidget* list = f.List1;
        const QPoint from = EntryCentre(list, 3);
        const QPoint to = list->visualItemRect(list->item(5)).center();
        const QStringList before = Fields(f);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
        // Built by hand so that the move carries the left button as held; nothing is picked during
        // the move.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), list->viewport()->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
        QCOMPARE(Fields(f), before);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to);
        // Only the entry under the release, row 5, is selected and picked.
        QCOMPARE(SelectedRow(f), 5);
        QCOMPARE(f.PickedColor, ItemData(f, 5));
    }

    void otherButtonsLeaveTheListAlone() {
        Form1 f;
        ShowWindow(f);
        QTest::mouseClick(f.Option5, Qt::LeftButton);
        ClickEntry(f, 10);
        const QStringList before = State(f);
        for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
            for (int row : {8, 9}) {
                const QPoint at = f.List1->visualItemRect(f.List1->item(row)).center();
                QVERIFY(f.List1->viewport()->rect().contains(at));
                QTest::mouseClick(f.List1->viewport(), b, {}, at);
                // Single and double clicks with the right or middle button change no part of the
                // State.
                QTest::mouseDClick(f.List1->viewport(), b, {}, at);
                QCOMPARE(State(f), before);
            }
        }
    }

    void arrowKeysPickEveryEntryPassedOver() {
        Form1 f;
        ShowWindow(f);
        QTest::mouseClick(f.Option5, Qt::LeftButton);
        QListWidget* list = f.List1;
        ClickEntry(f, 10);
        const auto expectRow = [&](int row) {
            QCOMPARE(SelectedRow(f), row);
            QCOMPARE(f.PickedColor, ItemData(f, row));
            QCOMPARE(f.LastNamedColor, ItemData(f, row));
            QCOMPARE(f.Text2[0]->text(), QString::number(ItemData(f, row)));
        };
        for (int row = 11; row <= 16; ++row) {
            ShowThroughValue(f, kUnnamed);  // so each step has something to change
            QTest::keyClick(list, Qt::Key_Down);
            expectRow(row);
        }
        // Row 16 holds Coral, reached after six steps down from row 10.
        QCOMPARE(f.Text2[2]->text(), QStringLiteral("coral"));
        for (int row = 15; row >= 12; --row) {
            ShowThroughValue(f, kUnnamed);
            QTest::keyClick(list, Qt::Key_Up);
            expectRow(row);
        }
        // End jumps to the last row, 139, and Home to row 0; each jump picks.
        QTest::keyClick(list, Qt::Key_End);
        expectRow(139);
        QTest::keyClick(list, Qt::Key_Home);
        expectRow(0);
        // Up on the first entry moves nothing and picks nothing.
        ShowThroughValue(f, kUnnamed);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(f.PickedColor, kUnnamed);
        QCOMPARE(SelectedRow(f), 0);
        // A held key picks at every step.
        for (int row = 1; row <= 4; ++row) {
            // The last argument marks the key press as auto-repeated; each repeat still picks.
            QTest::simulateEvent(list, true, Qt::Key_Down, {}, QString(), true);
            expectRow(row);
        }
    }

    void lowerCaseHexFromTheList() {
        Form1 f;
        ShowWindow(f);
        QTest::mouseClick(f.Option5, Qt::LeftButton);
        // Check2 switches the hex field to lower case; the decimal field and HexRed stay as
        // before.
        QTest::mouseClick(f.Check2, Qt::LeftButton);
        ShowThroughValue(f, kUnnamed);
        ClickEntry(f, 16);
        QCOMPARE(f.List1->item(16)->text(), QStringLiteral("Coral"));
        QCOMPARE(f.Text2[1]->text(), QStringLiteral("ff7f50"));
        QCOMPARE(f.Text2[0]->text(), QStringLiteral("5275647"));
        QCOMPARE(f.HexRed, QStringLiteral("FF"));
        // And by keyboard, one entry on.
        QTest::keyClick(f.List1, Qt::Key_Down);
        // Row 17 also shows in lower case.
        QCOMPARE(f.Text2[1]->text(), QStringLiteral("6495ed"));
    }

    // Focus alone moves no selection and picks nothing, nor does a colour chosen elsewhere.
    void onlyTheUserMovesTheSelection() {
        Form1 f;
        ShowWindow(f);
        QTest::mouseClick(f.Option5, Qt::LeftButton);
        const QStringList start = Fields(f);
        // Tab focus alone selects nothing and picks nothing.
        f.List1->setFocus(Qt::TabFocusReason);
        QVERIFY(f.List1->hasFocus());
        QCOMPARE(Fields(f), start);
        QVERIFY(f.List1->selectedItems().isEmpty());

        ClickEntry(f, 30);
        // Picks in the grid, in the palette and through the sliders all leave the list's selection
        // and current row at 30.
        QTest::mouseClick(f.Option4, Qt::LeftButton);
        ClickSwatch(f, 33);
        QTest::mouseClick(f.Option6, Qt::LeftButton);
        QTest::mouseClick(f.Picture2, Qt::LeftButton, {}, QPoint(100, 40));
        ShowThroughSliders(f, 123);
        QCOMPARE(SelectedRow(f), 30);
        QCOMPARE(f.List1->currentRow(), 30);
    }

    void viewSwitchShowsOneViewAndChangesNothingElse() {
        Form1 f;
        ShowWindow(f);
        struct Step {
            QRadioButton* option;
            bool palette, grid, list;
        };
        // Option4 appears twice in a row, so a click on an option that is already checked is
        // covered too.
        const Step steps[] = {
            {f.Option5, false, false, true}, {f.Option6, true, false, false},
            {f.Option4, false, true, false}, {f.Option4, false, true, false},
            {f.Option6, true, false, false}, {f.Option5, false, false, true},
        };
        // Something to keep: a list selection scrolled far down, then an unnamed colour from
        // the palette, shown as text in the preview.
        QTest::mouseClick(f.Option5, Qt::LeftButton);
        ClickEntry(f, 120);
        f.List1->verticalScrollBar()->setValue(f.List1->verticalScrollBar()->maximum() - 3);
        QTest::mouseClick(f.Option6, Qt::LeftButton);
        f.Option1->setChecked(true);
        QTest::mouseClick(f.Picture2, Qt::LeftButton, {}, QPoint(60, 50));
        const QStringList before = State(f);
        // Row 120 holds Seashell, so the selection is part of the state that must be kept.
        QVERIFY(before.contains(QStringLiteral("selected Seashell")));
        for (const Step& s : steps) {
            QTest::mouseClick(s.option, Qt::LeftButton);
            QVERIFY(s.option->isChecked());
            QCOMPARE(f.Picture2->isVisible(), s.palette);
            QCOMPARE(f.Picture3->isVisible(), s.grid);
            QCOMPARE(f.List1->isVisible(), s.list);
            QCOMPARE(State(f), before);
        }
        // The arrow keys move through the three options as well.
        f.Option5->setFocus();
        // The right arrow moves from Option5 to Option6 and switches the view just as a click
        // does.
        QTest::keyClick(f.Option5, Qt::Key_Right);
        QVERIFY(f.Option6->isChecked());
        QVERIFY(f.Picture2->isVisible() && !f.List1->isVisible() && !f.Picture3->isVisible());
        QCOMPARE(State(f), before);
    }

    void palettePressPicksThePixel_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("fields");
        const QStringList white = Expected("16777215", "FFFFFF", "white", "белый", 255, 255, 255);
        const QStringList black = Expected("0", "000000", "black", "чёрный", 0, 0, 0);
        // Any of the three buttons picks. Rows 0 and 1 are white, rows 79 to 81 are black, and the
        // middle row's colours have no name.
        QTest::newRow("top row, left") << QPoint(0, 0) << int(Qt::LeftButton) << white;
        QTest::newRow("second row, right") << QPoint(150, 1) << int(Qt::RightButton) << white;
        QTest::newRow("top row, middle") << QPoint(238, 0) << int(Qt::MiddleButton) << white;
        QTest::newRow("bottom row, left") << QPoint(238, 81) << int(Qt::LeftButton) << black;
        QTest::newRow("row 79, right") << QPoint(5, 79) << int(Qt::RightButton) << black;
        QTest::newRow("row 80, middle") << QPoint(120, 80) << int(Qt::MiddleButton) << black;
        QTest::newRow("middle, left") << QPoint(120, 38) << int(Qt::LeftButton)
                                      << Expected("15182080", "00A9E7", "", "", 0, 169, 231);
        QTest::newRow("middle, right") << QPoint(0, 38) << int(Qt::RightButton)
                                       << Expected("2370798", "EE2C24", "", "", 238, 44, 36);
        QTest::newRow("middle, middle") << QPoint(204, 38) << int(Qt::MiddleButton)
                                        << Expected("8194795", "EB0A7D", "", "", 235, 10, 125);
    }

    void palettePressPicksThePixel() {
        QFETCH(QPoint, pixel);
        QFETCH(int, button);
        QFETCH(QStringList, fields);
        Form1 f;
        ShowWindow(f);
        QTest::mouseClick(f.Option6, Qt::LeftButton);
        // From a named colour, so that an unnamed pixel must clear the names.
        ShowThroughValue(f, 5275647);
        // Pixel offsets count from the contents rectangle, inside the frame.
        const QPoint at = f.Picture2->contentsRect().topLeft() + pixel;
        // The palette picks on the press, not on the release.
        QTest::mousePress(f.Picture2, Qt::MouseButton(button), {}, at);
        QCOMPARE(Fields(f), fields);
        const ColorValue value = fields[0].toInt();
        QCOMPARE(f.PickedColor, value);
        QCOMPARE(f.ShownColor, value);
        QCOMPARE(f.LastNamedColor, value);
        QCOMPARE(f.Preview().Text1BackColor(), value);
        // The release writes nothing further.
        QTest::mouseRelease(f.Picture2, Qt::MouseButton(button), {}, at);
        QCOMPARE(Fields(f), fields);
    }

    void palettePressShowsTheBrightnessAndIgnoresTheDrag() {
        Form1 f;
        ShowWindow(f);
        QTest::mouseClick(f.Option6, Qt::LeftButton);
        // The fourth slider is set to 40 first; the press keeps it, so −40 shows in the fourth
        // level field.
        f.Slider1[3]->SetValue(40);
        const QPoint origin = f.Picture2->contentsRect().topLeft();
        QTest::mousePress(f.Picture2, Qt::LeftButton, {}, origin + QPoint(36, 38));
        QCOMPARE(f.Text1[3]->text(), QStringLiteral("-40"));
        QCOMPARE(f.Text2[1]->text(), QStringLiteral("FCDF07"));
        const QPoint to = origin + QPoint(150, 60);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), f.Picture2->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        // A move with the button held and a release elsewhere change neither the hex field nor the
        // slider.
        QApplication::sendEvent(f.Picture2, &move);
        QTest::mouseRelease(f.Picture2, Qt::LeftButton, {}, to);
        QCOMPARE(f.Text2[1]->text(), QStringLiteral("FCDF07"));
        QCOMPARE(f.Slider1[3]->value(), 40);
        // The border picks nothing.
        for (QPoint p : {QPoint(1, 0), QPoint(1, 30), QPoint(241, 30), QPoint(100, 84)}) {
            // Points on each side of the frame: pressing and releasing there picks nothing.
            QTest::mousePress(f.Picture2, Qt::LeftButton, {}, p);
            QTest::mouseRelease(f.Picture2, Qt::LeftButton, {}, p);
            QCOMPARE(f.Text2[1]->text(), QStringLiteral("FCDF07"));
        }
    }

    void crossHairOverThePalette() {
        Form1 f;
        const QCursor cursor = f.Picture2->cursor();
        // The palette's cursor is a 32 by 32 bitmap with its hotspot at 15, 15, while the grid
        // keeps the arrow.
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.hotSpot(), QPoint(15, 15));
        QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
        QCOMPARE(f.Picture3->cursor().shape(), Qt::ArrowCursor);
    }
};

PIGMIK_WIDGET_TEST_MAIN(ColorViewsTest)
#include "test_color_views.moc"

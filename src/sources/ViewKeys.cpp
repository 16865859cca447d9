/*
 * Keyboard and screen-reader access for two picture boxes of the main window: the swatch grid
 * (Picture3) and the palette (Picture2). A PictureKeys filter on each picture shows a FocusMark
 * while it has focus and passes presses and keys on to the Pressed, Move, Pick and FocusGained of
 * SwatchKeys or PaletteKeys. SwatchKeys keeps a focus cell numbered down the columns, frames it,
 * and reports it through SwatchGridAccessible, which shows the grid as a one-column table in
 * reading order with cell interfaces made as they are asked for. PaletteKeys keeps a cross-hair
 * position clamped to the palette image; PaletteAccessible describes it when asked, and Say speaks
 * each step. Both pick through Form1's views, the same road a mouse press takes.
 */
#include "ViewKeys.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <map>

#include "Accessible.h"
#include "ColorCatalogue.h"
#include "ColorViews.h"
#include "Form1.h"
#include "NamedSwatches.h"
#include "PaletteImage.h"
#include "Speech.h"

namespace {

// Expects a cell from 0 to kCells - 1; every caller here passes one already in that range.
ColorValue CellValue(int cell) {
    return SwatchGrid::Cells()[static_cast<std::size_t>(cell)].value;
}

// The palette's pixels are stored row after row, so pixel (3, 2) is entry 2 * kWidth + 3; callers
// pass positions already clamped to the image.
ColorValue PaletteAt(QPoint pixel) {
    return PaletteImage::Pixels()[static_cast<std::size_t>(pixel.y() * PaletteImage::kWidth +
                                                           pixel.x())];
}

// Cells are numbered down each column; a screen reader's table counts along each row.
int CellOf(int row, int column) {
    // With the grid's 7 rows, row 2 of column 3 is cell 3 * 7 + 2 = 23.
    return column * SwatchGrid::kRows + row;
}
int RowOf(int cell) {
    // The inverse of CellOf: cell 23 gives row 23 % 7 = 2.
    return cell % SwatchGrid::kRows;
}
int ColumnOf(int cell) {
    // Cell 23 gives column 23 / 7 = 3.
    return cell / SwatchGrid::kRows;
}
// Where a cell comes reading the grid row by row.
int ReadingIndex(int cell) {
    // Cell 23 (row 2, column 3) in a grid of 20 columns comes at 2 * 20 + 3 = 43.
    return RowOf(cell) * SwatchGrid::kColumns + ColumnOf(cell);
}

}  // namespace

// Drawn over a picture, never under the mouse: the keyboard's place in it. Lines go round the
// place, never over it, so the colour there stays in sight.
class FocusMark : public QWidget {
  public:
    // A child of the picture that lets every press through to it, has no name for a reader, and
    // stays hidden until the picture gains focus.
    explicit FocusMark(PictureBox* picture) : QWidget(picture), picture_(picture) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QString());
        hide();
    }
    // Image pixels: a cell's rectangle, or a single pixel for the cross-hair.
    void Frame(QRect pixels) {
        // The cell frame is drawn as rings; the cross-hair flag is cleared so paintEvent draws the
        // frame.
        cross_ = false;
        Place(pixels);
    }
    void Cross(QPoint pixel) {
        cross_ = true;
        Place(QRect(pixel, QSize(1, 1)));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // target_ is in the picture's coordinates; taking away this widget's own position gives
        // the place inside the mark.
        const QRect r = target_.translated(-pos());
        // A dark and a light line, so the mark shows on every colour.
        const auto ring = [&](int out, QColor colour) {
            painter.setPen(colour);
            if (!cross_) {
                painter.drawRect(r.adjusted(-out, -out, out - 1, out - 1));
                return;
            }
            const QPoint c = r.topLeft();
            constexpr int kGap = 2, kArm = 7;
            for (const int d : {-1, 1}) {
                const int near = d * (kGap + out), far = d * (kGap + kArm);
                painter.drawLine(c + QPoint(near, 0), c + QPoint(far, 0));
                painter.drawLine(c + QPoint(0, near), c + QPoint(0, far));
            }
        };
        ring(1, Qt::white);
        ring(2, Qt::black);
        // The white arms are drawn one pixel lower and to the right of the black ones, so each
        // black arm has a light edge beside it.
        if (cross_) {
            // The arms are single lines; a light one beside each dark one.
            painter.translate(1, 1);
            ring(2, Qt::white);
        }
    }

  private:
    // contentsRect's corner moves image pixels past the picture's frame. The widget is made 10
    // pixels larger on every side because the longest cross-hair arm reaches 2 + 7 = 9 pixels out
    // and the outer frame ring 2.
    void Place(QRect pixels) {
        target_ = pixels.translated(picture_->contentsRect().topLeft());
        constexpr int kReach = 10;
        setGeometry(target_.adjusted(-kReach, -kReach, kReach, kReach));
        update();
    }

    // The picture this mark is drawn over; it sets the offset of contentsRect.
    PictureBox* picture_;
    // The marked pixels in the picture's coordinates, the frame taken into account.
    QRect target_;
    bool cross_ = false;
};

namespace {

class SwatchCellAccessible;

// The grid as a table of one cell a row, the cells in reading order. A reader reads a whole row
// of a table each time the row changes; with the grid's 7 rows of 20 every Up or Down would read
// twenty names. The description tells the layout instead.
class SwatchGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    // Shown to readers as a table; keys_ supplies the focus cell and form_ the colour on show.
    SwatchGridAccessible(PictureBox* picture, SwatchKeys* keys, Form1* form)
        : QAccessibleWidget(picture, QAccessible::Table), keys_(keys), form_(form) {}
    // Each cell interface made by Cell was registered with the toolkit, so it is deleted here by
    // its id.
    ~SwatchGridAccessible() override {
        for (const auto& [cell, id] : cells_) QAccessible::deleteAccessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The focus belongs to the focus cell while the grid has it, so one object holds it.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = false;
        return s;
    }
    // Null while the picture lacks focus; otherwise the focus cell's own interface.
    QAccessibleInterface* focusChild() const override {
        return widget()->hasFocus() ? Cell(keys_->FocusCell()) : nullptr;
    }

    int childCount() const override { return SwatchGrid::kCells; }
    // Children count in reading order: index 43 is row 2, column 3, which CellOf turns into cell
    // 23, the reverse of ReadingIndex.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= SwatchGrid::kCells) return nullptr;
        return Cell(CellOf(index / SwatchGrid::kColumns, index % SwatchGrid::kColumns));
    }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // The table has a single column, so any other column has no cell.
    QAccessibleInterface* cellAt(int row, int column) const override {
        return column == 0 ? child(row) : nullptr;
    }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    // Every cell whose colour equals the shown colour; there may be none, or more than one if the
    // same colour appears in several cells.
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> found;
        for (int cell = 0; cell < SwatchGrid::kCells; ++cell) {
            if (IsPicked(cell)) found << Cell(cell);
        }
        return found;
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return 1; }
    int rowCount() const override { return SwatchGrid::kCells; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // A cell counts as picked when its colour matches the colour the form shows, wherever that
    // colour came from.
    bool IsPicked(int cell) const { return CellValue(cell) == form_->ShownColor; }
    SwatchKeys* Keys() const { return keys_; }
    PictureBox* Picture() const { return static_cast<PictureBox*>(widget()); }
    QAccessibleInterface* Cell(int cell) const;

  private:
    SwatchKeys* keys_;
    Form1* form_;
    // Cell number to registered interface id; filled lazily from const methods, hence mutable.
    mutable std::map<int, QAccessible::Id> cells_;
};

class SwatchCellAccessible : public QAccessibleInterface,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface {
  public:
    // A cell has no QObject of its own; everything about it is derived from the grid and the cell
    // number.
    SwatchCellAccessible(SwatchGridAccessible* grid, int cell) : grid_(grid), cell_(cell) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    // A cell lives only as long as its grid's widget does.
    bool isValid() const override { return grid_->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return grid_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // The name is the cell's web name with its hex code; the description is the catalogue's
    // Russian name, or empty when the catalogue has no row for the colour.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return SwatchKeys::CellName(cell_);
        if (t == QAccessible::Description) {
            const CatalogueRow* row = ColorCatalogue::Find(CellValue(cell_));
            return row ? QString::fromUtf8(row->rusName) : QString();
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Screen coordinates: the cell's rectangle in image pixels, shifted by where the picture's
    // contents begin on the screen.
    QRect rect() const override {
        const SwatchGrid::Rect r = SwatchGrid::CellRect(cell_);
        PictureBox* picture = grid_->Picture();
        const QPoint corner = picture->mapToGlobal(picture->contentsRect().topLeft());
        return {corner.x() + r.left, corner.y() + r.top, r.width, r.height};
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.selectable = true;
        s.selected = grid_->IsPicked(cell_);
        // Focused only when the picture itself has focus, so the grid and a cell never both claim
        // it.
        s.focused = grid_->Picture()->hasFocus() && grid_->Keys()->FocusCell() == cell_;
        if (!grid_->Picture()->isVisible()) s.invisible = true;
        return s;
    }

    bool isSelected() const override { return grid_->IsPicked(cell_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    // Row and column match child() and cellAt: column 0, row equal to the reading index.
    int rowIndex() const override { return ReadingIndex(cell_); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return grid_; }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    // Setting focus comes before moving the focus cell, because Announce says nothing while the
    // picture lacks focus.
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            grid_->Keys()->SetFocusCell(cell_);
            grid_->Keys()->Pick();
        } else if (name == setFocusAction()) {
            grid_->Picture()->setFocus(Qt::OtherFocusReason);
            grid_->Keys()->SetFocusCell(cell_);
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction()) return {QStringLiteral("Space")};
        return {};
    }

    int Number() const { return cell_; }

  private:
    SwatchGridAccessible* grid_;
    int cell_;
};

// Made and registered on first request; afterwards the same id gives back the same object. The
// const_cast lets a const lookup hand the grid itself to the new cell.
QAccessibleInterface* SwatchGridAccessible::Cell(int cell) const {
    auto found = cells_.find(cell);
    if (found == cells_.end()) {
        auto* made = new SwatchCellAccessible(const_cast<SwatchGridAccessible*>(this), cell);
        found = cells_.emplace(cell, QAccessible::registerAccessibleInterface(made)).first;
    }
    return QAccessible::accessibleInterface(found->second);
}

int SwatchGridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // The parent check ensures the cast below applies only to this grid's own cells.
    if (!child || child->parent() != this) return -1;
    return ReadingIndex(static_cast<const SwatchCellAccessible*>(child)->Number());
}

QAccessibleInterface* SwatchGridAccessible::childAt(int x, int y) const {
    // Global point to the picture's contents; CellAt returns a negative number where no cell lies.
    const QPoint local =
        Picture()->mapFromGlobal(QPoint(x, y)) - Picture()->contentsRect().topLeft();
    const int cell = SwatchGrid::CellAt(local.x(), local.y());
    return cell < 0 ? nullptr : Cell(cell);
}

// The palette tells the place of its cross-hair and the colour there in its description, read
// as it is asked for: a description set on the widget would send the toolkit's change event,
// which a reader cannot speak, at every step; the step is said instead (Say).
class PaletteAccessible : public QAccessibleWidget {
  public:
    // Only the description is its own; the rest comes from the widget.
    PaletteAccessible(PictureBox* picture, const PaletteKeys* keys)
        : QAccessibleWidget(picture, QAccessible::Border), keys_(keys) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) return keys_->Description();
        return QAccessibleWidget::text(t);
    }

  private:
    const PaletteKeys* keys_;
};

// The grid and the palette share these key instructions after their own title.
QString Instructions(const char* what) {
    return QString::fromUtf8(what) +
           QStringLiteral(": стрелки — выбор, Пробел или Enter — взять цвет");
}

}  // namespace

// Parented to the picture so it goes when the picture does; the picture takes focus only from Tab.
PictureKeys::PictureKeys(Form1& form, PictureBox* picture)
    : QObject(picture), form_(form), picture_(picture), mark_(new FocusMark(picture)) {
    picture->setFocusPolicy(Qt::TabFocus);  // a click leaves the focus where it was
    picture->installEventFilter(this);
}

// Focus and press events return false so the picture still gets them.
bool PictureKeys::eventFilter(QObject* /*watched*/, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
            mark_->show();
            FocusGained();
            return false;
        case QEvent::FocusOut:
            mark_->hide();
            return false;
        case QEvent::MouseButtonPress:
            Pressed(*static_cast<QMouseEvent*>(event));
            return false;
        case QEvent::KeyPress: {
            const auto& key = *static_cast<QKeyEvent*>(event);
            // Held-down pick keys pick once; auto-repeats are swallowed, not passed on.
            if (IsPickKey(key)) {
                if (!key.isAutoRepeat()) Pick();
                return true;
            }
            // Move returns false for keys it does not use, so those stay with the picture and the
            // window.
            return Move(key);
        }
        default:
            return false;
    }
}

SwatchKeys::SwatchKeys(Form1& form) : PictureKeys(form, form.Picture3) {
    PictureBox* picture = picture_;
    picture->setAccessibleDescription(Instructions("Набор цветов, 7 рядов по 20"));
    // The factory is added once for all grids: the static lambda runs at the first construction
    // only. It returns null for any object without a direct SwatchKeys child, so other widgets
    // keep their usual interfaces.
    static const bool factory = [] {
        AddAccessibleFactory([](QObject* object) -> QAccessibleInterface* {
            auto* keys = object->findChild<SwatchKeys*>(QString(), Qt::FindDirectChildrenOnly);
            if (!keys) return nullptr;
            return new SwatchGridAccessible(static_cast<PictureBox*>(object), keys, &keys->form_);
        });
        return true;
    }();
    (void)factory;
    ForgetAccessible(picture);
    // Frames the first cell; Announce stays quiet until the picture has focus.
    SetFocusCell(0);
}

QString SwatchKeys::CellName(int cell) {
    // The web name as pages write it; the two spare cells take their colour's catalogue name.
    const SwatchGrid::Cell& c = SwatchGrid::Cells()[static_cast<std::size_t>(cell)];
    // Lower-cased name plus hex; with no grid name and no catalogue row the name is just a space
    // and the hex code.
    QString name =
        QString::fromLatin1(c.name.data(), static_cast<qsizetype>(c.name.size())).toLower();
    if (name.isEmpty()) {
        if (const CatalogueRow* row = ColorCatalogue::Find(c.value)) {
            name = QString::fromUtf8(*row->webName ? row->webName : row->rusName);
        }
    }
    return name + QLatin1Char(' ') + HexText(c.value);
}

void SwatchKeys::SetFocusCell(int cell) {
    // Out-of-range cells are held at the first or last cell.
    focusCell_ = std::clamp(cell, 0, SwatchGrid::kCells - 1);
    const SwatchGrid::Rect r = SwatchGrid::CellRect(focusCell_);
    mark_->Frame(QRect(r.left, r.top, r.width, r.height));
    Announce();
}

void SwatchKeys::Pick() {
    // Views numbers the grid's labels from 1, hence the + 1.
    form_.Views().Label_Click(focusCell_ + 1);
}

void SwatchKeys::Announce() {
    PictureBox* picture = form_.Picture3;
    if (!picture->hasFocus()) return;
    QAccessibleEvent event(picture, QAccessible::Focus);
    // The child is given in reading order to match child() of the grid's interface.
    event.setChild(ReadingIndex(focusCell_));
    QAccessible::updateAccessibility(&event);
}

void SwatchKeys::FocusGained() {
    // The picked colour's cell, if the grid holds it; else where the keys last were.
    if (CellValue(focusCell_) != form_.ShownColor) {
        for (int cell = 0; cell < SwatchGrid::kCells; ++cell) {
            if (CellValue(cell) == form_.ShownColor) {
                focusCell_ = cell;
                break;
            }
        }
    }
    SetFocusCell(focusCell_);
    // The toolkit tells of the grid's own focus after this; the cell's comes after that.
    QMetaObject::invokeMethod(this, &SwatchKeys::Announce, Qt::QueuedConnection);
}

// A negative x means the press fell outside the picture's contents.
void SwatchKeys::Pressed(const QMouseEvent& press) {
    const QPoint pixel = picture_->InsidePixelUnder(press);
    if (pixel.x() < 0) return;
    // y is held to the grid's last pixel row before CellAt; a negative cell leaves the focus where
    // it was.
    const int cell = SwatchGrid::CellAt(pixel.x(), std::min(pixel.y(), SwatchGrid::kHeight - 1));
    if (cell >= 0) SetFocusCell(cell);
}

// Moves work in rows and columns, then go back to cell numbers. Edges stop rather than wrap: Right
// on column 19 clamps back to 19 and the same cell is framed and announced again.
bool SwatchKeys::Move(const QKeyEvent& key) {
    int row = RowOf(focusCell_);
    int column = ColumnOf(focusCell_);
    const bool control = key.modifiers() & Qt::ControlModifier;
    switch (key.key()) {
        case Qt::Key_Left:
            --column;
            break;
        case Qt::Key_Right:
            ++column;
            break;
        case Qt::Key_Up:
            --row;
            break;
        case Qt::Key_Down:
            ++row;
            break;
        case Qt::Key_Home:
            column = 0;
            if (control) row = 0;
            break;
        case Qt::Key_End:
            column = SwatchGrid::kColumns - 1;
            if (control) row = SwatchGrid::kRows - 1;
            break;
        case Qt::Key_PageUp:
            row = 0;
            break;
        case Qt::Key_PageDown:
            row = SwatchGrid::kRows - 1;
            break;
        default:
            // Keys left unused here pass on to the picture and the window.
            return false;
    }
    row = std::clamp(row, 0, SwatchGrid::kRows - 1);
    column = std::clamp(column, 0, SwatchGrid::kColumns - 1);
    SetFocusCell(CellOf(row, column));
    return true;
}

PaletteKeys::PaletteKeys(Form1& form) : PictureKeys(form, form.Picture2) {
    static const bool factory = [] {
        AddAccessibleFactory([](QObject* object) -> QAccessibleInterface* {
            auto* keys = object->findChild<PaletteKeys*>(QString(), Qt::FindDirectChildrenOnly);
            if (!keys) return nullptr;
            return new PaletteAccessible(static_cast<PictureBox*>(object), keys);
        });
        return true;
    }();
    (void)factory;
    ForgetAccessible(picture_);
    // The cross-hair starts at the centre of the palette.
    SetPosition(QPoint(PaletteImage::kWidth / 2, PaletteImage::kHeight / 2));
}

// The words of PlaceWords for the current point, then the palette's key instructions, with the
// ten-point step for Shift.
QString PaletteKeys::Description() const {
    // Read from the palette's table, so that the picture is not made before it is shown.
    return QStringLiteral("Точка ") + PlaceWords(position_, PaletteAt(position_)) +
           QStringLiteral(". ") + Instructions("Палитра") +
           QStringLiteral(", с Shift — на десять точек");
}

// Clamped to the image, so an arrow at an edge leaves the position where it was.
void PaletteKeys::SetPosition(QPoint pixel) {
    position_ = QPoint(std::clamp(pixel.x(), 0, PaletteImage::kWidth - 1),
                       std::clamp(pixel.y(), 0, PaletteImage::kHeight - 1));
    mark_->Cross(position_);
}

void PaletteKeys::Pick() {
    // The same call a left-button press on the palette makes, with the cross-hair's image pixel.
    form_.Views().Picture2_MouseDown(Qt::LeftButton, position_);  // the road of a press
}

void PaletteKeys::Pressed(const QMouseEvent& press) {
    // A negative x means the press missed the image; the cross-hair then stays put.
    const QPoint pixel = picture_->ImagePixelUnder(press);
    if (pixel.x() >= 0) SetPosition(pixel);
}

bool PaletteKeys::Move(const QKeyEvent& key) {
    // ArrowStep gives a null step for any other key, which is left to the picture.
    const QPoint step = ArrowStep(key);
    if (step.isNull()) return false;
    SetPosition(position_ + step);
    // Spoken after the clamp, so at an edge the same point and colour are said again.
    Say(PlaceWords(position_, PaletteAt(position_)));
    return true;
}

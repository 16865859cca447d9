#include "ColorViews.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <span>

#include "Form1.h"
#include "Form3.h"
#include "NamedSwatches.h"
#include "PaletteImage.h"

namespace {

QRgb ToRgb(ColorValue value) {
    return qRgb(GetRed(value), GetGreen(value), GetBlue(value));
}

}  // namespace

ColorViews::ColorViews(Form1& form) : form_(form) {
    form_.Picture3->SetImage(SwatchPicture());
    // The palette is hidden at start: its picture is made when it is first shown or read.
    form_.Picture2->SetImageMaker(&ColorViews::PalettePicture);
    FillList();

    connect(form_.Option4, &QRadioButton::clicked, this, &ColorViews::Option4_Click);
    connect(form_.Option5, &QRadioButton::clicked, this, &ColorViews::Option5_Click);
    connect(form_.Option6, &QRadioButton::clicked, this, &ColorViews::Option6_Click);
    form_.Picture3->installEventFilter(this);
    form_.List1->viewport()->installEventFilter(this);
    form_.List1->installEventFilter(this);
    // Nothing in the program selects an entry, so a selection change is the user's own: a key,
    // or the mouse, whose pick waits for the button to come up.
    connect(form_.List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!listButtonDown_) List1_Click();
    });
    connect(form_.Picture2, &PictureBox::MouseDown, this, &ColorViews::Picture2_MouseDown);
}

QImage ColorViews::SwatchPicture() {
    QImage image(SwatchGrid::kWidth, SwatchGrid::kHeight, QImage::Format_RGB32);
    const auto cells = SwatchGrid::Cells();
    for (int cell = 0; cell < SwatchGrid::kCells; ++cell) {
        const SwatchGrid::Rect r = SwatchGrid::CellRect(cell);
        const QRgb rgb = ToRgb(cells[static_cast<std::size_t>(cell)].value);
        for (int y = r.top; y < r.top + r.height; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(line + r.left, line + r.left + r.width, rgb);
        }
    }
    return image;
}

QImage ColorViews::PalettePicture() {
    QImage image(PaletteImage::kWidth, PaletteImage::kHeight, QImage::Format_RGB32);
    const std::span<const ColorValue> pixels = PaletteImage::Pixels();
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const ColorValue* source = pixels.data() + static_cast<std::size_t>(y * image.width());
        std::transform(source, source + image.width(), line, ToRgb);
    }
    return image;
}

void ColorViews::FillList() {
    QListWidget* list = form_.List1;
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformItemSizes(true);
    for (const NameList::Entry& entry : NameList::Entries()) {
        auto* item = new QListWidgetItem(
            QString::fromLatin1(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
        item->setData(kItemDataRole, entry.value);
        list->addItem(item);
    }
}

void ColorViews::Option4_Click() {
    ShowViews(false, true, false);
}
void ColorViews::Option5_Click() {
    ShowViews(false, false, true);
}
void ColorViews::Option6_Click() {
    ShowViews(true, false, false);
}

void ColorViews::ShowViews(bool palette, bool grid, bool list) {
    form_.Picture2->setVisible(palette);
    form_.Picture3->setVisible(grid);
    form_.List1->setVisible(list);
}

int ColorViews::LabelAt(const QMouseEvent& event) const {
    const QPoint pixel = form_.Picture3->InsidePixelUnder(event);
    if (pixel.x() < 0) return 0;
    // The row of background under the picture counts to the bottom row of swatches above it.
    const int cell = SwatchGrid::CellAt(pixel.x(), std::min(pixel.y(), SwatchGrid::kHeight - 1));
    return cell < 0 ? 0 : cell + 1;
}

void ColorViews::Label_Click(int n) {
    form_.PickedColor = SwatchGrid::Cells()[static_cast<std::size_t>(n - 1)].value;
    form_.LabelTextCvetPredvar();
    form_.LabelTextCvet();
}

void ColorViews::List1_Click() {
    const QList<QListWidgetItem*> selected = form_.List1->selectedItems();
    if (selected.isEmpty()) return;
    Form1& f = form_;
    f.PickedColor = selected.front()->data(kItemDataRole).toInt();
    f.LevelRed = GetRed(f.PickedColor);
    f.LevelGreen = GetGreen(f.PickedColor);
    f.LevelBlue = GetBlue(f.PickedColor);
    f.Text1[0]->SetText(DecimalText(f.LevelRed));
    f.Text1[1]->SetText(DecimalText(f.LevelGreen));
    f.Text1[2]->SetText(DecimalText(f.LevelBlue));
    f.Slider1[0]->SetValue(-f.LevelRed);
    f.Slider1[1]->SetValue(-f.LevelGreen);
    f.Slider1[2]->SetValue(-f.LevelBlue);
    f.ShownColor = f.PickedColor;
    f.LastNamedColor = f.PickedColor;  // so the refresh below never clears the names first
    if (f.Option2->isChecked()) {
        f.Preview().SetText1BackColor(f.ShownColor);
        f.Preview().SetText2BackColor(f.ShownColor);
    }
    if (f.Option1->isChecked()) f.Preview().SetText1ForeColor(f.ShownColor);
    f.HexRed = QString::fromLatin1(HexPart(f.LevelRed));
    f.HexGreen = QString::fromLatin1(HexPart(f.LevelGreen));
    f.HexBlue = QString::fromLatin1(HexPart(f.LevelBlue));
    const QString hex = f.HexRed + f.HexGreen + f.HexBlue;
    f.HexText = f.Check2->isChecked() ? hex.toLower() : hex.toUpper();
    f.Text2[0]->SetText(DecimalText(f.ShownColor));
    f.Text2[1]->SetText(f.HexText);
    f.LabelTextCvet();
}

void ColorViews::Picture2_MouseDown(Qt::MouseButton /*button*/, QPoint pixel) {
    const QImage& image = form_.Picture2->Image();
    if (!image.valid(pixel)) return;  // on the border
    form_.PickedColor = FromQColor(image.pixelColor(pixel));
    form_.TakeColor(form_.PickedColor);
}

bool ColorViews::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_.Picture3) {
        GridMouseEvent(event);
    } else if (watched == form_.List1->viewport()) {
        return ListMouseEvent(event);
    } else if (watched == form_.List1) {
        return ListKeyEvent(event);
    }
    return false;
}

// A swatch is clicked when the left button goes down and comes up over the same swatch; the
// second press of a double click is no new click.
void ColorViews::GridMouseEvent(QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) {
        return;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return;
    const int label = LabelAt(*mouse);
    if (event->type() == QEvent::MouseButtonPress) {
        pressedLabel_ = label;
        return;
    }
    const int pressed = pressedLabel_;
    pressedLabel_ = 0;
    if (label != 0 && label == pressed) Label_Click(label);
}

// Like a classic list box, the list picks when the left button comes up, whether or not the
// press moved the selection; the other buttons leave the selection alone, and so does the
// Control key, with which the view would take the selection away.
bool ColorViews::ListMouseEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return true;
    mouse->setModifiers(mouse->modifiers() & ~Qt::ControlModifier);
    if (type != QEvent::MouseButtonRelease) {
        listButtonDown_ = true;
    } else if (listButtonDown_) {
        listButtonDown_ = false;
        List1_Click();
    }
    return false;
}

// Control and Space would take the selection away too.
bool ColorViews::ListKeyEvent(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier);
}

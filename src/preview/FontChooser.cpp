/*
 * Builds a font dialog from a FontRequest, lets the user edit face, size, style, effects and
 * colour, and writes the choice back. The constructor fills each widget from the request and
 * connects every control's change signal to UpdateSample. UpdateSample redraws the sample label
 * and enables OK only when the size parses and the face is non-empty. ChosenSize is the single
 * parser of the size box, used by both UpdateSample and WriteAnswer. ChooseFontInDialog runs a
 * local event loop until the dialog finishes and calls WriteAnswer only on acceptance, so a
 * cancelled request is left untouched.
 */
#include "FontChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "Controls.h"
#include "ReadNumber.h"
#include "Speech.h"

namespace {

// The value is stored as the colour box item's data, so findData and currentData compare and
// return the colour itself, not the caption.
struct NamedColour {
    ColorValue value;
    const char* name;
};

// The sixteen classic colours, in the classic order.
const NamedColour kColours[] = {
    {ComposeColor(0, 0, 0), "Чёрный"},
    {ComposeColor(128, 0, 0), "Бордовый"},
    {ComposeColor(0, 128, 0), "Зелёный"},
    {ComposeColor(128, 128, 0), "Оливковый"},
    {ComposeColor(0, 0, 128), "Тёмно-синий"},
    {ComposeColor(128, 0, 128), "Пурпурный"},
    {ComposeColor(0, 128, 128), "Сине-зелёный"},
    {ComposeColor(128, 128, 128), "Серый"},
    {ComposeColor(192, 192, 192), "Серебристый"},
    {ComposeColor(255, 0, 0), "Красный"},
    {ComposeColor(0, 255, 0), "Ярко-зелёный"},
    {ComposeColor(255, 255, 0), "Жёлтый"},
    {ComposeColor(0, 0, 255), "Синий"},
    {ComposeColor(255, 0, 255), "Фуксия"},
    {ComposeColor(0, 255, 255), "Голубой"},
    {ComposeColor(255, 255, 255), "Белый"},
};

// The inclusive range ChosenSize accepts, in points; 1638 is also the largest size Form3 accepts
// for its sample font.
constexpr double kSmallestSize = 1;
constexpr double kLargestSize = 1638;
// Offered in the size list; any other size can still be typed, since the box is editable.
constexpr int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// A 24 by 12 pixel block of solid colour, used as the icon beside each colour name.
QIcon Swatch(ColorValue color) {
    QPixmap pixmap(24, 12);
    pixmap.fill(ToQColor(color));
    return QIcon(pixmap);
}

// The 'g' format with six significant digits drops trailing zeros: 12.0 shows as "12" and 10.5 as
// "10.5".
QString SizeText(double points) {
    return QString::number(points, 'g', 6);
}

}  // namespace

FontChooser::FontChooser(const FontRequest& request, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FontChooser"));
    setWindowTitle(QStringLiteral("Шрифт"));

    Face = new QComboBox(this);
    Face->setObjectName(QStringLiteral("Face"));
    Face->setEditable(true);
    Face->setInsertPolicy(QComboBox::NoInsert);
    Face->addItems(QFontDatabase::families());
    Face->setCurrentText(request.Font.FaceName);
    Face->setMinimumContentsLength(24);
    QuietOnFocus(Face, Face->lineEdit());

    Size = new QComboBox(this);
    Size->setObjectName(QStringLiteral("Size"));
    Size->setEditable(true);
    Size->setInsertPolicy(QComboBox::NoInsert);
    QuietOnFocus(Size, Size->lineEdit());
    for (int points : kStandardSizes) Size->addItem(QString::number(points));
    // PointSize is in tenths, so 120 gives 12. When it is unset and a height is given, pixels
    // convert back by the screen's dpi: a height of -16 at 96 dpi gives 16*72/96 = 12 points.
    double points = request.PointSize / 10.0;
    if (request.PointSize <= 0 && request.Font.Height != 0) {
        points = std::abs(request.Font.Height) * 72.0 / logicalDpiY();
    }
    // The size is kept to tenths through ToInt32. A non-positive size leaves the box empty, which
    // keeps OK disabled until a size is entered.
    Size->setCurrentText(points > 0 ? SizeText(ToInt32(points * 10) / 10.0) : QString());

    Bold = new QCheckBox(QStringLiteral("Полужирный"), this);
    Bold->setObjectName(QStringLiteral("Bold"));
    // Any weight from 600 up counts as bold; WriteAnswer writes back only 400 or 700.
    Bold->setChecked(request.Font.Weight >= 600);
    Italic = new QCheckBox(QStringLiteral("Курсив"), this);
    Italic->setObjectName(QStringLiteral("Italic"));
    Italic->setChecked(request.Font.Italic != 0);

    Effects = new QGroupBox(QStringLiteral("Видоизменение"), this);
    Strikeout = new QCheckBox(QStringLiteral("Зачёркнутый"), Effects);
    Strikeout->setObjectName(QStringLiteral("Strikeout"));
    Strikeout->setChecked(request.Font.StrikeOut != 0);
    Underline = new QCheckBox(QStringLiteral("Подчёркнутый"), Effects);
    Underline->setObjectName(QStringLiteral("Underline"));
    Underline->setChecked(request.Font.Underline != 0);
    Colour = new QComboBox(Effects);
    Colour->setObjectName(QStringLiteral("Colour"));
    for (const NamedColour& c : kColours) {
        Colour->addItem(Swatch(c.value), QString::fromUtf8(c.name), c.value);
    }
    // findData returns -1 when the request's colour matches none of the sixteen entries.
    int current = Colour->findData(request.Color);
    if (current < 0) {
        // The colour the chooser was opened with stays on offer, like the classic "custom" entry.
        const QString hex = HexText(request.Color);
        Colour->addItem(Swatch(request.Color), QStringLiteral("Другой (%1)").arg(hex),
                        request.Color);
        current = Colour->count() - 1;
    }
    Colour->setCurrentIndex(current);
    auto* effectsLayout = new QFormLayout(Effects);
    effectsLayout->addRow(Strikeout);
    effectsLayout->addRow(Underline);
    effectsLayout->addRow(QStringLiteral("Цвет:"), Colour);
    // Only visibility depends on kEffects; the hidden boxes keep the loaded values, and
    // WriteAnswer still reads them.
    Effects->setVisible((request.Flags & kEffects) != 0);

    auto* sampleBox = new QGroupBox(QStringLiteral("Образец"), this);
    Sample = new QLabel(QStringLiteral("АаБбЯя AaBbYyZz"), sampleBox);
    Sample->setObjectName(QStringLiteral("Sample"));
    Sample->setAlignment(Qt::AlignCenter);
    Sample->setMinimumHeight(48);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(Sample);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Шрифт:"), Face);
    form->addRow(QStringLiteral("Размер:"), Size);
    form->addRow(QStringLiteral("Начертание:"), Bold);
    form->addRow(QString(), Italic);
    // The row's caption heads both style boxes; as the bold box's label a reader would call that
    // box "Начертание:" instead of "Полужирный".
    if (auto* caption = qobject_cast<QLabel*>(form->labelForField(Bold)))
        caption->setBuddy(nullptr);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Effects);
    layout->addWidget(sampleBox);
    layout->addWidget(Buttons);

    // Each control's change reruns UpdateSample, so the OK state and sample always follow the
    // current entries.
    connect(Face, &QComboBox::currentTextChanged, this, &FontChooser::UpdateSample);
    connect(Size, &QComboBox::currentTextChanged, this, &FontChooser::UpdateSample);
    for (QCheckBox* box : {Bold, Italic, Strikeout, Underline}) {
        connect(box, &QCheckBox::toggled, this, &FontChooser::UpdateSample);
    }
    connect(Colour, &QComboBox::currentIndexChanged, this, &FontChooser::UpdateSample);
    // A reader takes the colour box's name from its caption, "Цвет:", and finds no value of a
    // closed list box; the chosen colour is its description, and a choice by key is said.
    const auto tellColour = [this] { Colour->setAccessibleDescription(Colour->currentText()); };
    // Run once so the description is set before the first change of index.
    tellColour();
    connect(Colour, &QComboBox::currentIndexChanged, this, tellColour);
    connect(Colour, &QComboBox::activated, this, [this] { Say(Colour->currentText()); });
    // Sets the OK button and the sample for the values loaded from the request.
    UpdateSample();
}

std::optional<double> FontChooser::ChosenSize() const {
    QString text = Size->currentText().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));  // either decimal separator will do
    bool ok = false;
    const double points = text.toDouble(&ok);
    // The negated range test also rejects NaN and infinity, since any comparison with NaN is
    // false.
    if (!ok || !(points >= kSmallestSize && points <= kLargestSize)) return std::nullopt;
    // Kept to a tenth of a point: 12.34 gives 123 tenths, returned as 12.3.
    return ToInt32(points * 10) / 10.0;
}

void FontChooser::WriteAnswer(FontRequest& request) const {
    // An unparsable size falls back to the request's own point size; OK is disabled in that case
    // anyway.
    const double points = ChosenSize().value_or(request.PointSize / 10.0);
    const bool bold = Bold->isChecked();
    const bool italic = Italic->isChecked();
    request.Font.FaceName = Face->currentText().trimmed();
    // Negative means character height in pixels, the inverse of the constructor's conversion: 12
    // points at 96 dpi gives -16.
    request.Font.Height = -ToInt32(points * logicalDpiY() / 72.0);
    request.Font.Weight = bold ? 700 : 400;
    request.Font.Italic = italic ? 1 : 0;
    request.Font.Underline = Underline->isChecked() ? 1 : 0;
    request.Font.StrikeOut = Strikeout->isChecked() ? 1 : 0;
    request.PointSize = ToInt32(points * 10);
    request.Color = Colour->currentData().toInt();
    // The screen bit is always set, with exactly one of bold or regular, plus the italic bit when
    // chosen.
    request.FontType = kScreenFontType | (bold ? kBoldFontType : kRegularFontType) |
                       (italic ? kItalicFontType : 0);
}

void FontChooser::UpdateSample() {
    const std::optional<double> points = ChosenSize();
    const QString face = Face->currentText().trimmed();
    // OK is usable only when the size is in range and a face is named.
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(points.has_value() && !face.isEmpty());

    QFont font(face);
    // Without a valid size the font keeps its default size; the chosen size itself is unaffected
    // by the cap.
    if (points) font.setPointSizeF(std::min(*points, 48.0));  // the sample box stays a sample
    font.setBold(Bold->isChecked());
    font.setItalic(Italic->isChecked());
    font.setUnderline(Underline->isChecked());
    font.setStrikeOut(Strikeout->isChecked());
    Sample->setFont(font);
    QPalette palette = Sample->palette();
    // WindowText is the role a label draws its text with, so this colours the sample text.
    palette.setColor(QPalette::WindowText, ToQColor(Colour->currentData().toInt()));
    Sample->setPalette(palette);
}

bool ChooseFontInDialog(FontRequest& request) {
    FontChooser chooser(request);
    QEventLoop loop;
    // finished is emitted on both accept and reject, so either answer ends the loop.
    QObject::connect(&chooser, &QDialog::finished, &loop, &QEventLoop::quit);
    chooser.show();
    chooser.raise();
    chooser.activateWindow();
    loop.exec(QEventLoop::DialogExec);
    // On cancel the request is returned exactly as it came in.
    if (chooser.result() != QDialog::Accepted) return false;
    chooser.WriteAnswer(request);
    return true;
}

#include "KeyboardAccess.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "Accessible.h"
#include "AuthorDetails.h"
#include "Form1.h"
#include "Speech.h"
#include "ViewKeys.h"

namespace {

// Speech input finds a control by what it shows, so the caption leads its name.
void NameWithCaption(QWidget* widget, const QString& caption) {
    const QString meaning = widget->accessibleName();
    if (meaning.startsWith(caption, Qt::CaseInsensitive)) return;
    widget->setAccessibleName(caption + QStringLiteral(" — ") + meaning.toLower());
}

}  // namespace

void MakeKeyboardAccessible(Form1& f) {
    SetAccessibleRole(&f, QAccessible::Window);

    const QList<QAbstractButton*> captioned = {f.Option4, f.Option5, f.Option6,
                                               f.Option1, f.Check1,  f.Option2};
    for (QAbstractButton* option : captioned) NameWithCaption(option, option->text());
    NameWithCaption(f.Label141, f.Label141->text());

    // "Текст" and "Фон" exclude each other; "+" is a toggle of its own.
    SetAccessibleRole(f.Option1, QAccessible::RadioButton);
    SetAccessibleRole(f.Option2, QAccessible::RadioButton);
    SetAccessibleRole(f.Check1, QAccessible::Button);
    SetAccessibleRole(f.Check2, QAccessible::Button);
    for (QPushButton* button :
         {f.Command1, f.Command3, f.Command4, f.Option1, f.Check1, f.Option2, f.Check2}) {
        PressOnEnter(button);
    }
    MakeLink(f.Label141, author::HomePage().toString());

    // Where a tooltip is missing or blank the reader gets a description instead.
    f.Command1->setAccessibleDescription(QStringLiteral("Шрифт, размер и цвет текста образца"));
    f.Check1->setAccessibleDescription(QStringLiteral("Цвет и текста, и фона образца"));
    f.Option4->setAccessibleDescription(QStringLiteral("Показать набор цветов браузера"));
    f.Option5->setAccessibleDescription(QStringLiteral("Показать список названий цветов"));
    f.Option6->setAccessibleDescription(QStringLiteral("Показать палитру"));
    f.List1->setAccessibleDescription(QStringLiteral("Стрелки — выбор цвета по названию"));
    const char* const sliders[4] = {
        "Уровень красной составляющей, 0–255", "Уровень зелёной составляющей, 0–255",
        "Уровень синей составляющей, 0–255", "Яркость: вверх — к белому, вниз — к чёрному"};
    for (int i = 0; i < 4; ++i)
        f.Slider1[i]->setAccessibleDescription(QString::fromUtf8(sliders[i]));
    f.Text1[3]->setAccessibleDescription(
        QStringLiteral("Яркость, -255–255: Enter применяет все четыре поля"));

    new SwatchKeys(f);
    new PaletteKeys(f);

    // Top to bottom, left to right: the views, the sliders and their fields, the value fields,
    // the buttons along the bottom.
    const QList<QWidget*> order = {
        f.Option4,    f.Option5,    f.Option6,    f.Picture3, f.List1,    f.Picture2, f.Slider1[0],
        f.Slider1[1], f.Slider1[2], f.Slider1[3], f.Text1[0], f.Text1[1], f.Text1[2], f.Text1[3],
        f.Text2[0],   f.Text2[1],   f.Check2,     f.Text2[2], f.Text2[3], f.Label141, f.Command1,
        f.Command3,   f.Command4,   f.Option1,    f.Check1,   f.Option2};
    for (qsizetype k = 1; k < order.size(); ++k) QWidget::setTabOrder(order[k - 1], order[k]);
}

void AnnounceColour(Form1& f) {
    QString said = QStringLiteral("Цвет ") + f.HexText;
    for (const QString& name : {f.WebName, f.RusName}) {
        if (!name.isEmpty()) said += QStringLiteral(", ") + name;
    }
    f.setAccessibleDescription(said);
    // The main window's description is heard only while the window itself has the focus; the
    // focused control says the colour too.
    if (Listening()) Say(ColourWords(f.ShownColor));
}

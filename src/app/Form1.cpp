/*
 * Builds the main window and links it to its helper objects. BuildControls creates and places
 * every control from twip geometry. The constructor then makes the colour views, adjusters, value
 * fields, capture and link handlers, each given the whole window, and opens the preview window
 * before the main one. The capture and About windows are made only on first request and kept until
 * the window closes. Closing the main window closes every other window, cancels any open font
 * chooser and emits Unloaded. The constructor ends with the first refresh sequence (PickedColor,
 * then LabelTextCvetPredvar, then LabelTextCvet), which replaces the value texts and the three
 * level texts that BuildControls wrote.
 */
#include "Form1.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include "AboutLinks.h"
#include "Accessible.h"
#include "Adjusters.h"
#include "Centring.h"
#include "ClassicFaces.h"
#include "ColorViews.h"
#include "FontChooser.h"
#include "Form2.h"
#include "Form3.h"
#include "FrameBox.h"
#include "KeyboardAccess.h"
#include "PreviewButtons.h"
#include "ScreenCapture.h"
#include "ValueFields.h"
#include "WindowSystem.h"
#include "about.h"

namespace {

// The colour the window opens on: the constructor stores it in PickedColor and runs the first
// refresh sequence from it.
constexpr ColorValue kStartColor = 5275647;  // coral

// The face is asked for by its classic name; fontconfig substitutes the metric twin where one is
// installed (Liberation for "Courier New", "Times New Roman" and Arial).
QFont NamedFont(const QStringList& families, double points,
                QFont::StyleStrategy strategy = QFont::PreferDefault) {
    // QFont's constructor takes the first family, so the list must not be empty; setFamilies then
    // keeps the whole list, the later names serving as fallbacks in order.
    QFont font(families.first());
    font.setFamilies(families);
    font.setPointSizeF(points);
    // Of the shown callers, only the monospaced value-field font asks for PreferNoShaping; the
    // others keep the default strategy.
    font.setStyleStrategy(strategy);
    return WithClassicFace(font);
}

// "MS Sans Serif" has no metric twin on Linux; Liberation Sans is narrow enough for the captions.
QFont WindowFont() {
    // Set on the window at 8.25 points, so every child that sets no font of its own inherits it.
    return NamedFont({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")}, 8.25);
}

// Names, labels and places a new widget in one step and returns the same pointer typed as W, so a
// field can be assigned straight from the new expression.
template <typename W>
W* Place(W* widget, const char* name, const QString& accessibleName, QRect geometry) {
    widget->setObjectName(QLatin1String(name));
    widget->setAccessibleName(accessibleName);
    widget->setGeometry(geometry);
    return widget;
}

QPushButton* PushLike(QWidget* parent, const char* name, const QString& caption,
                      const QString& accessibleName, QRect geometry) {
    auto* button = Place(new QPushButton(caption, parent), name, accessibleName, geometry);
    // Checkable, so the button stays down and its checked state is what LabelTextCvet and
    // WriteHexText read.
    button->setCheckable(true);
    // A click takes the focus, as with the classic buttons these mirror, so the brightness
    // slider's focus-loss rules apply when the user moves on to one of them.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

}  // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    InstallAccessibility();
    BuildControls();
    // Every control pointer is set by BuildControls before the helper objects, each handed the
    // whole window, are made.
    colorViews_ = std::make_unique<ColorViews>(*this);
    connect(Check2, &QPushButton::clicked, this, &Form1::Check2_Click);
    adjusters_ = std::make_unique<Adjusters>(*this);
    valueFields_ = std::make_unique<ValueFields>(*this);
    capture_ = std::make_unique<ScreenCapture>(*this);
    links_ = std::make_unique<AboutLinks>(*this);

    // Load: the preview is on screen before the main window.
    form3_ = std::make_unique<Form3>();
    form3_->show();
    FloatAbove(*form3_, *this);
    previewButtons_ = std::make_unique<PreviewButtons>(*this);

    // Only the swatch grid starts visible, matching Option4; the list and the palette share nearly
    // the same place in Frame1.
    Picture2->hide();
    List1->hide();
    // Runs once every control exists: it renames the captioned buttons, sets their roles and
    // chains the tab order through all of them.
    MakeKeyboardAccessible(*this);

    // LabelTextCvet writes through valueFields_ and into the preview, so this first refresh must
    // come after both are made.
    PickedColor = kStartColor;
    LabelTextCvetPredvar();
    LabelTextCvet();
}

Form1::~Form1() = default;

void Form1::ShowCentred() {
    ShowCentredOnScreen(*this);
}

void Form1::closeEvent(QCloseEvent* event) {
    // Unload: the other windows go with the main window, whether or not they were ever shown.
    if (form2_) form2_->close();
    if (form3_) form3_->close();
    if (about_) about_->close();
    // An open font chooser is answered "cancel": no window of the program outlives this one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* chooser = qobject_cast<FontChooser*>(window)) chooser->reject();
    }
    event->accept();
    // Emitted after accept, once every other window has been told to close.
    emit Unloaded();
}

Form2& Form1::CaptureWindow() {
    if (!form2_) {
        // Made on first use; its callback passes each capture outcome, with the function that
        // dismisses the capture window, on to the ScreenCapture object.
        form2_ = std::make_unique<Form2>(
            [this](const CaptureOutcome& outcome, const std::function<void()>& dismiss) {
                capture_->Ended(outcome, dismiss);
            });
    }
    return *form2_;
}

about& Form1::AboutWindow() {
    if (!about_) about_ = std::make_unique<about>();
    return *about_;
}

void Form1::BuildControls() {
    setObjectName(QStringLiteral("Form1"));
    setAccessibleName(QStringLiteral("Пигмик"));
    setWindowTitle(QStringLiteral("Пигмик ver. 5.1"));
    setWindowIcon(QIcon(QStringLiteral(":/pigmik.png")));
    setFont(WindowFont());
    // The size is fixed because the layout is absolute: every control is placed by TwipsRect, so a
    // resize would move nothing.
    setFixedSize(5460 / kTwipsPerPixel, 3450 / kTwipsPerPixel);

    // The value fields change on every refresh. Their monospaced face has no kerning and no
    // ligatures, so the plain glyph lookup draws exactly what full shaping would, at a fraction
    // of its cost. (The serif face of the level fields kerns "11": it keeps its shaping.)
    const QFont courier = NamedFont({QStringLiteral("Courier New")}, 8.25, QFont::PreferNoShaping);
    const QFont times = NamedFont({QStringLiteral("Times New Roman")}, 8.25);
    // The smaller size is for the level fields under the sliders.
    const QFont smallTimes = NamedFont({QStringLiteral("Times New Roman")}, 6.75);

    // Frame1 holds the view switch and all three views; Frame4 holds the four sliders and their
    // level fields.
    Frame1 = Place(new FrameBox(QStringLiteral("Вид отображения цветовой гаммы"), this), "Frame1",
                   QStringLiteral("Вид отображения цветовой гаммы"), TwipsRect(75, 45, 3870, 2010));
    Frame1->setCursor(Qt::ArrowCursor);
    Frame4 = Place(new FrameBox(QStringLiteral("  Настройка   "), this), "Frame4",
                   QStringLiteral("Настройка"), TwipsRect(3975, 45, 1380, 2910));

    // One row per value field; a maxLength of 0 marks a read-only name field that keeps the window
    // font.
    struct ValueField {
        const char* name;
        const char* accessible;
        QRect geometry;
        int maxLength;
        const char* tip;
    };
    // The order matches the Text2 index the refresh routines write: decimal, hexadecimal, web
    // name, Russian name.
    const ValueField valueFields[4] = {
        {"Text2(0)", "Десятичное значение", TwipsRect(90, 2175, 960, 300), 8,
         " Двойной щелчёк - скопировать в Буфер обмена десятичное значение цвета "},
        {"Text2(1)", "Шестнадцатеричное значение", TwipsRect(1170, 2175, 765, 300), 6,
         " Двойной щелчёк - скопировать в Буфер обмена шестнадцатеричное значение цвета "},
        {"Text2(2)", "Название цвета", TwipsRect(2295, 2175, 1590, 300), 0,
         " Двойной щелчёк - скопировать в Буфер обмена текстовое значение цвета "},
        {"Text2(3)", "Русское название цвета", TwipsRect(90, 2565, 2235, 300), 0,
         " Двойной щелчёк - скопировать в Буфер обмена "},
    };
    // Placeholders only: the constructor's first refresh rewrites all four fields.
    const QString initialValueTexts[4] = {QStringLiteral("14184595"), QStringLiteral("9370D8"),
                                          QString(), QString()};
    for (int k = 0; k < 4; ++k) {
        const ValueField& f = valueFields[k];
        Text2[k] = Place(new TextField(this), f.name, QString::fromUtf8(f.accessible), f.geometry);
        Text2[k]->setToolTip(QString::fromUtf8(f.tip));
        Text2[k]->SetBackColor(0xFFFFFF);
        // The face before the text: the text is laid out once, in the face it is shown in.
        if (f.maxLength > 0) {
            Text2[k]->setMaxLength(f.maxLength);
            Text2[k]->setFont(courier);
        } else {
            // The name fields can't be edited, so they show the arrow cursor, not the text cursor.
            Text2[k]->setReadOnly(true);
            Text2[k]->setCursor(Qt::ArrowCursor);
        }
        Text2[k]->SetText(initialValueTexts[k]);
    }

    // Captionless: when it is checked, WriteHexText shows the hexadecimal value in lower case, and
    // in upper case otherwise.
    Check2 =
        PushLike(this, "Check2", QString(), QStringLiteral("Регистр шестнадцатеричного значения"),
                 TwipsRect(1950, 2175, 195, 300));
    Check2->setToolTip(QStringLiteral(" Смена регистра шестнадцатеричного значения "));

    Label141 =
        Place(new ClickLabel(QStringLiteral("Пигмик ver. 5.1"), this), "Label141",
              QStringLiteral("Проверить наличие новой версии"), TwipsRect(2580, 2625, 1230, 225));
    Label141->setToolTip(QStringLiteral(" Проверить наличие новой версии в Интернете "));
    Label141->setCursor(HandCursor());
    {
        QPalette p = Label141->palette();
        p.setColor(QPalette::WindowText, ToQColor(0xFF00FF));
        Label141->setPalette(p);
    }

    Command1 = Place(new QPushButton(QStringLiteral("Шрифт"), this), "Command1",
                     QStringLiteral("Шрифт"), TwipsRect(90, 3000, 1200, 330));
    Command3 = Place(new QPushButton(QStringLiteral("Помощь"), this), "Command3",
                     QStringLiteral("Помощь"), TwipsRect(1365, 3000, 1200, 330));
    Command3->setToolTip(QStringLiteral(" Кнопка для особо одарённых "));
    Command3->setCursor(Qt::ArrowCursor);
    Command4 = Place(new QPushButton(QStringLiteral("Захват"), this), "Command4",
                     QStringLiteral("Захват"), TwipsRect(2655, 3000, 1200, 330));
    Command4->setToolTip(QStringLiteral(" Захват цвета с экрана "));
    Command4->setCursor(Qt::ArrowCursor);

    Option1 = PushLike(this, "Option1", QStringLiteral("Текст"), QStringLiteral("Цвет текста"),
                       TwipsRect(3975, 3000, 555, 330));
    Option1->setToolTip(QStringLiteral(" Точная подстройка цвета текста "));
    Check1 = PushLike(this, "Check1", QStringLiteral("+"), QStringLiteral("Текст и фон вместе"),
                      TwipsRect(4590, 3000, 210, 330));
    Check1->setFont(times);
    Option2 = PushLike(this, "Option2", QStringLiteral("Фон"), QStringLiteral("Цвет фона"),
                       TwipsRect(4860, 3000, 480, 330));
    Option2->setToolTip(QStringLiteral(" Точная подстройка цвета фона "));
    // QPushButton is not auto-exclusive, so this group makes Текст and Фон exclude each other;
    // Check1 stays outside it as a toggle of its own.
    auto* targets = new QButtonGroup(this);
    targets->addButton(Option1);
    targets->addButton(Option2);
    // The preview's background is the target at start.
    Option2->setChecked(true);

    // Neither timer is started or connected here; only their intervals, 500 and 1000 ms, are set.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);

    // The view switch and the three views share Frame1; the radio buttons are their own group.
    Option4 = Place(new QRadioButton(QStringLiteral("цветовой"), Frame1), "Option4",
                    QStringLiteral("Набор цветов"), TwipsRect(90, 225, 1050, 285));
    Option5 = Place(new QRadioButton(QStringLiteral("текстовый"), Frame1), "Option5",
                    QStringLiteral("Список названий"), TwipsRect(1365, 225, 1140, 285));
    Option6 = Place(new QRadioButton(QStringLiteral("палитра"), Frame1), "Option6",
                    QStringLiteral("Палитра"), TwipsRect(2775, 225, 960, 285));
    for (QRadioButton* option : {Option4, Option5, Option6}) option->setCursor(Qt::ArrowCursor);
    // Starts on the swatch grid, the one view the constructor leaves visible.
    Option4->setChecked(true);

    Picture3 = Place(new PictureBox(Frame1), "Picture3", QStringLiteral("Стандартный набор цветов"),
                     TwipsRect(105, 585, 3660, 1305));
    Picture3->setToolTip(QStringLiteral(" Стандартный набор цветов браузера "));
    Picture3->setCursor(Qt::ArrowCursor);
    List1 = Place(new QListWidget(Frame1), "List1", QStringLiteral("Названия цветов"),
                  TwipsRect(120, 615, 3630, 1230));
    // Items keep the order in which they are added.
    List1->setSortingEnabled(false);
    Picture2 = Place(new PictureBox(Frame1), "Picture2", QStringLiteral("Палитра цветов"),
                     TwipsRect(120, 600, 3645, 1290));
    Picture2->setToolTip(QStringLiteral(" Палитра цветов "));
    Picture2->setCursor(CrossCursor());

    // The placement and look of one slider and its level field; positions are in twips inside
    // Frame4.
    struct LevelControl {
        int sliderLeft;
        int fieldLeft;
        int fieldWidth;
        ColorValue background;
        int maxLength;
        const char* tip;
        const char* accessible;
    };
    // Rows 0 to 2 are red, green and blue. Row 3 is brightness, whose field allows four characters
    // so that a minus sign fits before 255.
    const LevelControl levels[4] = {
        {165, 135, 270, 0x8080FF, 3, "  Уровень КРАСНОЙ составляющей ", "красный"},
        {435, 405, 270, 0x80FF80, 3, " Уровень ЗЕЛЁНОЙ составляющей ", "зелёный"},
        {690, 675, 270, 0xFFFF80, 3, " Уровень СИНЕЙ составляющей ", "синий"},
        {1005, 960, 285, 0xFFFFFF, 4, " ", "яркость"},
    };
    // Placeholders: LabelTextCvetPredvar rewrites the first three at Load, and the brightness
    // field keeps "0" until Cvet writes it.
    const QString initialLevels[4] = {QStringLiteral("147"), QStringLiteral("112"),
                                      QStringLiteral("216"), QStringLiteral("0")};
    for (int i = 0; i < 4; ++i) {
        const LevelControl& c = levels[i];
        const QString what = QString::fromUtf8(c.accessible);
        // Component sliders span -255..0 and the brightness slider -255..255; with Slider's
        // inverted appearance, the minimum (level 255 for a component) sits at the top.
        Slider1[i] =
            Place(new Slider(-255, i < 3 ? 0 : 255, Frame4),
                  qPrintable(QStringLiteral("Slider1(%1)").arg(i)),
                  QStringLiteral("Ползунок: ") + what, TwipsRect(c.sliderLeft, 195, 255, 2385));
        Text1[i] = Place(new TextField(Frame4), qPrintable(QStringLiteral("Text1(%1)").arg(i)),
                         QStringLiteral("Уровень: ") + what,
                         TwipsRect(c.fieldLeft, 2580, c.fieldWidth, 210));
        // Frameless and with zero margins, so the whole 210-twip height is left to the text.
        Text1[i]->setFrame(false);
        Text1[i]->setFont(smallTimes);
        Text1[i]->setMaxLength(c.maxLength);
        Text1[i]->SetBackColor(c.background);
        Text1[i]->setToolTip(QString::fromUtf8(c.tip));
        Text1[i]->setTextMargins(0, 0, 0, 0);
        Text1[i]->SetText(initialLevels[i]);
    }
}

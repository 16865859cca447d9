/*
 * Builds the About window as a fixed-size tool window: a framed portrait, the wrapped story text,
 * and a group box whose rich-text lead-in lines sit beside three clickable link labels. Each link
 * handler goes through OpenLink with this window's own Browser, so the first click makes it and
 * later clicks reuse it. The constructor ends with MakeAboutAccessible, which needs Label1,
 * Label2, Label3, Label9 and Label10 already made.
 */
#include "about.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "AboutKeys.h"
#include "Accessible.h"
#include "AuthorDetails.h"
#include "Centring.h"
#include "ClassicFaces.h"
#include "Controls.h"

namespace {

const char kStory[] =
    "Эта программа выросла из одной мелкой, но упрямой задачи. Фон баннера должен был "
    "совпасть с фоном веб-страницы, а цвет того фона был записан в её коде одним словом — "
    "«cadetblue». Я долго подбирал этот оттенок на глаз в графическом редакторе, и ничего у "
    "меня не вышло. Так появился Пигмик. С ним цвет фона или текста можно выбрать по "
    "названиям цветов, которые понимает браузер, или задать шестнадцатеричным и десятичным "
    "значением — в том виде, в каком они нужны программисту; цвет можно тонко подстроить "
    "ползунками и даже взять прямо с экрана. Читайте всплывающие подсказки, а до остального, "
    "думаю, дойдёте сами.";

// Shared set-up for plain and link labels: object name, accessible name, position and top-left
// alignment. W must offer setAlignment, and the same pointer comes back so it can be stored
// straight into a member.
template <typename W>
W* Place(W* widget, const char* name, const QString& accessibleName, QRect geometry) {
    widget->setObjectName(QLatin1String(name));
    widget->setAccessibleName(accessibleName);
    widget->setGeometry(geometry);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return widget;
}

// A link label shows its text in a fixed colour with a hand cursor; its accessible name is the
// visible text itself, so a screen reader announces the address.
ClickLabel* Link(QWidget* parent, const char* name, const QString& text, const QString& tip,
                 QRect geometry) {
    auto* label = Place(new ClickLabel(text, parent), name, text, geometry);
    label->setToolTip(tip);
    label->setCursor(HandCursor());
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ToQColor(0xFF0000));  // blue
    label->setPalette(p);
    return label;
}

}  // namespace

// A tool window without owner whose frame carries only a title and a close button, because the
// customize hint drops the default frame controls.
about::about()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
    InstallAccessibility();
    setObjectName(QStringLiteral("about"));
    setAccessibleName(QStringLiteral("О программе"));
    setWindowTitle(author::kFullName);
    setWindowIcon(QIcon(QStringLiteral(":/pigmik.png")));
    QFont font(QStringLiteral("MS Sans Serif"));
    // The family list lets the second face stand in where the first is not installed.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(8.25);
    setFont(WithClassicFace(font));
    setFixedSize(6840 / kTwipsPerPixel, 4590 / kTwipsPerPixel);

    // A one-pixel flat border leaves exactly the portrait's 120 x 156 pixels inside.
    Picture2 = Place(new QLabel(this), "Picture2", QStringLiteral("Портрет автора"),
                     TwipsRect(135, 480, 1830, 2370));
    Picture2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Picture2->setLineWidth(1);
    Picture2->setPixmap(QPixmap(QStringLiteral(":/portrait.jpg")));
    Picture2->setToolTip(QStringLiteral(" Привет с большого бодуна "));

    Label2 = Place(new QLabel(QString::fromUtf8(kStory), this), "Label2",
                   QStringLiteral("О программе"), TwipsRect(2145, 90, 4545, 3420));
    // Word wrap lets the long story flow inside its fixed rectangle instead of running off in one
    // line.
    Label2->setWordWrap(true);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAccessibleName(QStringLiteral("Связь с автором"));
    Frame1->setGeometry(TwipsRect(90, 3495, 6585, 900));

    // Each line stands at the height of the link it leads to: one line every 13 pixels.
    Label1 = Place(new QLabel(QStringLiteral("<div style=\"line-height:13px\">"
                                             "Отзывы и свои предложения присылайте на<br>"
                                             "Другие мои программы Вы найдёте на<br>"
                                             "Режим On-Line тоже приветствуется на ICQ</div>"),
                              Frame1),
                   "Label1", QStringLiteral("Связь с автором"), TwipsRect(870, 165, 4650, 600));
    // Rich text is forced so the div's line height and the br breaks take effect instead of
    // showing as tags.
    Label1->setTextFormat(Qt::RichText);
    Label1->setAutoFillBackground(false);  // the frame shows through between the lines

    Label9 = Link(Frame1, "Label9", author::kMailAddress, QStringLiteral(" Только без мата !!! "),
                  TwipsRect(4335, 165, 1095, 225));
    Label10 = Link(Frame1, "Label10", author::kHomeHost,
                   QStringLiteral("Бесплатные программы для школ и не только ..."),
                   TwipsRect(3900, 360, 1500, 225));
    Label3 = Link(Frame1, "Label3", author::kMessengerNumber,
                  QStringLiteral(" Добавить ") + author::kNameGenitive +
                      QStringLiteral(" в свой список контактов ICQ "),
                  TwipsRect(4260, 555, 900, 210));

    connect(Label9, &ClickLabel::Click, this, &about::Label9_Click);
    connect(Label10, &ClickLabel::Click, this, &about::Label10_Click);
    connect(Label3, &ClickLabel::Click, this, &about::Label3_Click);
    MakeAboutAccessible(*this);
}

void about::ShowCentred() {
    // Centring happens only while the window is hidden, so an open window the user has moved stays
    // put when the button is pressed again; raise and activateWindow then bring it to the front.
    if (!isVisible()) ShowCentredOnScreen(*this);
    show();
    raise();
    activateWindow();
}

void about::Label9_Click() {
    OpenLink(Browser, author::MailPage());
}
void about::Label10_Click() {
    OpenLink(Browser, author::HomePage());
}
void about::Label3_Click() {
    OpenLink(Browser, author::MessengerPage());
}

#include "Form3.h"

#include "Controls.h"

namespace {

ColorValue RoleColor(const QWidget* w, QPalette::ColorRole role) {
    return FromQColor(w->palette().color(role));
}

void SetRoleColor(QWidget* w, QPalette::ColorRole role, ColorValue color) {
    QPalette p = w->palette();
    p.setColor(role, ToQColor(color));
    w->setPalette(p);
}

}  // namespace

Form3::Form3() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Form3"));
    setAccessibleName(QStringLiteral("Образец текста"));
    setGeometry(TwipsRect(1005, 1005, 6120, 1050));

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);

    Text1 = new QTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Образец"));
    Text1->setFrameStyle(QFrame::NoFrame);
    Text1->setFont(font);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setTabChangesFocus(false);
    Text1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    Text1->setPlainText(QStringLiteral("Введите Ваш текст"));
    Text1->setGeometry(-1, 0, 6135 / kTwipsPerPixel, 1050 / kTwipsPerPixel);

    Text2 = new QTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setAccessibleName(QStringLiteral("Изменить размер"));
    Text2->setFrameStyle(QFrame::NoFrame);
    Text2->setFont(font);
    Text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->setGeometry(TwipsRect(5955, 870, 165, 180));
    Text2->viewport()->setCursor(Qt::SizeFDiagCursor);
    Text2->raise();

    SetText1BackColor(0xC0FFC0);
    SetText1ForeColor(0x000000);
    SetText2BackColor(0xFF0000);
}

ColorValue Form3::Text1BackColor() const { return RoleColor(Text1, QPalette::Base); }
ColorValue Form3::Text1ForeColor() const { return RoleColor(Text1, QPalette::Text); }
ColorValue Form3::Text2BackColor() const { return RoleColor(Text2, QPalette::Base); }
void Form3::SetText1BackColor(ColorValue color) { SetRoleColor(Text1, QPalette::Base, color); }
void Form3::SetText1ForeColor(ColorValue color) { SetRoleColor(Text1, QPalette::Text, color); }
void Form3::SetText2BackColor(ColorValue color) { SetRoleColor(Text2, QPalette::Base, color); }

#include "ValueFields.h"

#include <QTimer>

#include "Clipboard.h"
#include "Form1.h"
#include "Speech.h"
#include "TypedEntry.h"

namespace {
const QString kFlashText = QStringLiteral("Ok");
constexpr ColorValue kFlashBack = 0xC0FFFF;  // pale yellow, RRGGBB FFFFC0
constexpr ColorValue kWhite = 0xFFFFFF;
}  // namespace

ValueFields::ValueFields(Form1& form) : form_(form), clipboard_(&SystemClipboard()) {
    for (int k = 0; k < 4; ++k) {
        TextField* field = form_.Text2[k];
        connect(field, &TextField::KeyUp, this, [this, k](int key) { Text2_KeyUp(k, key); });
        connect(field, &TextField::DblClick, this, [this, k] { Text2_DblClick(k); });
        connect(field, &TextField::CopyAll, this, [this, k] { Text2_DblClick(k); });
    }
    connect(form_.Timer2, &QTimer::timeout, this, &ValueFields::Timer2_Timer);
}

void ValueFields::Text2_KeyUp(int index, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    // "Ok" is not a value: Enter in a field that still shows it reads the field's real text.
    const QString text = Flashing(index) && form_.Text2[index]->text() == kFlashText
                             ? SavedText
                             : form_.Text2[index]->text();
    if (index == 0) {
        EnteredColor = ReadDecimalColor(text.toStdString());
    } else if (index == 1) {
        PaddedHex = QString::fromStdU16String(PadHex(text.toStdU16String()));
        EnteredColor = ReadPaddedHex(PaddedHex.toStdU16String());
    }
    // The name fields read nothing: Enter there applies the last entry again. Both readings
    // above clamp into 0..0xFFFFFF.
    form_.TakeColor(EnteredColor);
}

void ValueFields::Text2_DblClick(int index) {
    // Another field still flashing gets its text and its white ground back first; the field
    // itself, if flashing, copies its real text rather than "Ok".
    if (form_.Timer2->isActive() && FlashIndex != index) EndFlash();
    const QString text = Flashing(index) ? SavedText : form_.Text2[index]->text();
    // "Ok" tells the user the text is on the clipboard; a clipboard that did not take it gets no
    // "Ok", and the field keeps what it shows.
    if (!clipboard_->PutText(text)) return;
    FlashIndex = static_cast<std::int16_t>(index);
    SavedText = text;
    form_.Text2[index]->SetText(kFlashText);
    form_.Text2[index]->SetBackColor(kFlashBack);
    form_.Timer2->start();  // a second copy of the same field gets its full second
    Say(QStringLiteral("скопировано: ") + text);
}

void ValueFields::Timer2_Timer() {
    EndFlash();
}

void ValueFields::Rewritten(std::initializer_list<int> fields) {
    for (int k : fields) {
        if (Flashing(k)) SavedText = form_.Text2[k]->text();
    }
}

bool ValueFields::Flashing(int index) const {
    return form_.Timer2->isActive() && FlashIndex == index;
}

void ValueFields::EndFlash() {
    TextField* field = form_.Text2[FlashIndex];
    field->SetBackColor(kWhite);
    field->SetText(SavedText);
    form_.Timer2->stop();
}

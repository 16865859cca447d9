#include "Adjusters.h"

#include "Form1.h"
#include "Speech.h"
#include "TypedEntry.h"

namespace {
constexpr int kBrightness = 3;  // the fourth slider and the fourth level field
}

Adjusters::Adjusters(Form1& form) : form_(form) {
    for (int i = 0; i < 4; ++i) {
        Slider* s = form_.Slider1[i];
        connect(s, &Slider::Scroll, this, [this, i] { Slider1_Scroll(i); });
        connect(s, &Slider::GotFocus, this, [this, i] { Slider1_GotFocus(i); });
        connect(s, &Slider::LostFocus, this, [this, i] { Slider1_LostFocus(i); });
        connect(s, &Slider::MouseDown, this, [this, i] { Slider1_MouseDown(i); });
        connect(s, &Slider::MouseUp, this, [this, i] { Slider1_MouseUp(i); });
        connect(form_.Text1[i], &TextField::KeyUp, this, &Adjusters::Text1_KeyUp);
    }
}

void Adjusters::Slider1_Scroll(int index) {
    const HoldSpeech levelOnly;  // the slider tells its own level at every step
    if (index == kBrightness && BrightnessReleased == 0) ApplyBrightness();
    form_.Cvet();
}

void Adjusters::Slider1_GotFocus(int index) {
    if (index == kBrightness) TakeSnapshot();
}

void Adjusters::Slider1_LostFocus(int index) {
    // The thumb springs back; the adjusted colour stays and the field shows 0 from the next
    // refresh on.
    if (index == kBrightness) form_.Slider1[kBrightness]->SetValue(0);
}

void Adjusters::Slider1_MouseDown(int index) {
    BrightnessReleased = 0;
    if (index == kBrightness) TakeSnapshot();
}

void Adjusters::Slider1_MouseUp(int index) {
    Say(ColourWords(form_.ShownColor));  // once, where the drag ended
    if (index != kBrightness) return;
    form_.Slider1[kBrightness]->SetValue(0);
    BrightnessReleased = 1;
}

void Adjusters::Text1_KeyUp(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // All four fields at once, whichever one Enter was pressed in. The fourth only
            // moves the brightness thumb; no Scroll follows, so no level changes through it.
            for (int i = 0; i < 4; ++i) {
                const Level n = ReadLevel(form_.Text1[i]->text().toStdString());
                form_.Slider1[i]->SetValue(-n);
            }
            form_.Cvet();
            break;
        case Qt::Key_Right:
            // Counted from where the arrows last went, not from the field that has the focus.
            LevelFocus = static_cast<std::int16_t>(LevelFocus + 1 > 3 ? 0 : LevelFocus + 1);
            form_.Text1[LevelFocus]->setFocus();
            break;
        case Qt::Key_Left:
            LevelFocus = static_cast<std::int16_t>(LevelFocus - 1 < 0 ? 3 : LevelFocus - 1);
            form_.Text1[LevelFocus]->setFocus();
            break;
        default:
            break;
    }
}

void Adjusters::TakeSnapshot() {
    BrightnessSnapshot = TakeBrightnessBase(
        {form_.Slider1[0]->value(), form_.Slider1[1]->value(), form_.Slider1[2]->value()});
}

void Adjusters::ApplyBrightness() {
    const int v = form_.Slider1[kBrightness]->value();
    for (int i = 0; i < 3; ++i) {
        form_.Slider1[i]->SetValue(BrightenedSliderValue(BrightnessSnapshot, i, v));
    }
}

// The refresh routines of the main window, step by step in their fixed order.
#include <QPushButton>
#include <cstdlib>

#include "ColorCatalogue.h"
#include "Form1.h"
#include "Form3.h"
#include "KeyboardAccess.h"
#include "ValueFields.h"

// The first refresh sequence: splits PickedColor into the three levels and writes them to the
// level fields and the sliders. The sliders get them negated because they run from -255 to 0;
// level 147 gives slider -147. SetValue and SetText block signals, so no Scroll fires and Cvet is
// not entered.
void Form1::LabelTextCvetPredvar() {
    LevelRed = GetRed(PickedColor);
    LevelGreen = GetGreen(PickedColor);
    LevelBlue = GetBlue(PickedColor);
    Text1[0]->SetText(DecimalText(LevelRed));
    Text1[1]->SetText(DecimalText(LevelGreen));
    Text1[2]->SetText(DecimalText(LevelBlue));
    Slider1[0]->SetValue(-LevelRed);
    Slider1[1]->SetValue(-LevelGreen);
    Slider1[2]->SetValue(-LevelBlue);
    ShownColor = PickedColor;
}

// Sliders first, then Cvet reads them back, so an outside colour takes the same path as a slider
// move.
void Form1::TakeColor(ColorValue color) {
    Slider1[0]->SetValue(-GetRed(color));
    Slider1[1]->SetValue(-GetGreen(color));
    Slider1[2]->SetValue(-GetBlue(color));
    Cvet();
}

void Form1::Cvet() {
    // The component sliders span -255..0, so the levels are 0..255.
    LevelRed = static_cast<Level>(std::abs(Slider1[0]->value()));
    LevelGreen = static_cast<Level>(std::abs(Slider1[1]->value()));
    LevelBlue = static_cast<Level>(std::abs(Slider1[2]->value()));
    Text1[0]->SetText(DecimalText(LevelRed));
    Text1[1]->SetText(DecimalText(LevelGreen));
    Text1[2]->SetText(DecimalText(LevelBlue));
    Text1[3]->SetText(DecimalText(-Slider1[3]->value()));
    ShownColor = ComposeColor(LevelRed, LevelGreen, LevelBlue);
    // A slider change also becomes the picked colour, keeping the two in step for the next
    // LabelTextCvetPredvar.
    PickedColor = ShownColor;
    LabelTextCvet();
}

void Form1::LabelTextCvet() {
    HexRed = QString::fromLatin1(HexPart(LevelRed));
    HexGreen = QString::fromLatin1(HexPart(LevelGreen));
    HexBlue = QString::fromLatin1(HexPart(LevelBlue));
    WriteHexText();
    Text2[0]->SetText(DecimalText(ShownColor));

    // Names are cleared only when the colour differs from the one last named, so names already
    // held for this colour stay when the catalogue has no row for it.
    if (LastNamedColor != ShownColor) {
        WebName.clear();
        RusName.clear();
    }
    LastNamedColor = ShownColor;
    if (const CatalogueRow* row = ColorCatalogue::Find(ShownColor)) {
        WebName = QString::fromUtf8(row->webName);
        RusName = QString::fromUtf8(row->rusName);
    }
    Text2[2]->SetText(WebName);
    Text2[3]->SetText(RusName);
    valueFields_->Rewritten({0, 1, 2, 3});  // a flash that ends later shows the new texts

    if (SkipPreview == 0) {
        Form3& preview = Preview();
        if (Option2->isChecked()) {
            preview.SetText1BackColor(ShownColor);
            preview.SetText2BackColor(ShownColor);
        }
        if (Option1->isChecked()) preview.SetText1ForeColor(ShownColor);
        // Applied last: when Check1 is on, the text colour and both backgrounds follow, whichever
        // of Option1 and Option2 is chosen.
        if (Check1->isChecked()) {
            preview.SetText1BackColor(ShownColor);
            preview.SetText2BackColor(ShownColor);
            preview.SetText1ForeColor(ShownColor);
        }
    }
    // Reset on every call, so setting SkipPreview to 1 spares the preview for one refresh only.
    SkipPreview = 0;
    AnnounceColour(*this);
}

void Form1::Check2_Click() {
    WriteHexText();
    // Only the hexadecimal field changes, hence the single index.
    valueFields_->Rewritten({1});
}

// Only the stored upper-case parts are re-cased, so the letter case can be flipped any number
// of times without touching anything else.
void Form1::WriteHexText() {
    const QString joined = HexRed + HexGreen + HexBlue;
    HexText = Check2->isChecked() ? joined.toLower() : joined.toUpper();
    Text2[1]->SetText(HexText);
}

/*
 * Connects Form1's target options, the tie check box, the font button and the contrast readout's
 * fit request to handlers. These handlers move colours between the sample window and the main
 * window's picked colour and sliders. They reach the sample through form1_.Preview() on each call.
 * They refresh the main window either with LabelTextCvetPredvar and then LabelTextCvet, or by
 * setting the sliders and calling Cvet. The font chooser's settings persist in the Module1 member
 * between clicks.
 */
#include "PreviewButtons.h"

#include <QPushButton>
#include <array>

#include "ContrastDisplay.h"
#include "Form1.h"
#include "Form3.h"
#include "ReadNumber.h"

namespace {

// The font button goes on past a step that fails: the step is dropped without a message and
// the next one runs.
template <typename Step>
void Try(Step step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

PreviewButtons::PreviewButtons(Form1& form1) : form1_(form1) {
    // Each connection's context is its sender. The lambdas keep a plain this, which has to stay
    // valid for as long as those controls can emit.
    QObject::connect(form1.Option1, &QPushButton::clicked, form1.Option1,
                     [this] { Option1_Click(); });
    QObject::connect(form1.Option2, &QPushButton::clicked, form1.Option2,
                     [this] { Option2_Click(); });
    QObject::connect(form1.Check1, &QPushButton::clicked, form1.Check1, [this] { Check1_Click(); });
    QObject::connect(form1.Command1, &QPushButton::clicked, form1.Command1,
                     [this] { Command1_Click(); });
    QObject::connect(form1.Preview().Contrast, &ContrastDisplay::FitAsked, form1.Preview().Contrast,
                     [this] { ContrastFit_Click(); });
}

void PreviewButtons::Option1_Click() {
    LoadTarget(true);
}
void PreviewButtons::Option2_Click() {
    LoadTarget(false);
}

void PreviewButtons::LoadTarget(bool text) {
    Form3& sample = form1_.Preview();
    // The background is read from the sample. The grip is always set together with it, so it is
    // not read on its own.
    const ColorValue color = text ? sample.Text1ForeColor() : sample.Text1BackColor();
    form1_.PickedColor = color;
    form1_.ShownColor = color;
    form1_.SkipPreview = 1;  // the refresh leaves the sample alone; it is written back below
    // Both labels refresh only after PickedColor and ShownColor hold the new colour.
    form1_.LabelTextCvetPredvar();
    form1_.LabelTextCvet();
    if (text) {
        sample.SetText1ForeColor(form1_.PickedColor);
    } else {
        // Setting the grip with the sample keeps both the same colour.
        sample.SetText1BackColor(form1_.PickedColor);
        sample.SetText2BackColor(form1_.PickedColor);
    }
}

void PreviewButtons::Check1_Click() {
    Form3& sample = form1_.Preview();
    // With Option2 as the target, the text takes the background's colour. Otherwise the background
    // and the grip take the text's. Either way, both colours end up equal.
    if (form1_.Option2->isChecked()) {
        sample.SetText1ForeColor(sample.Text1BackColor());
    } else {
        const ColorValue text = sample.Text1ForeColor();
        sample.SetText1BackColor(text);
        sample.SetText2BackColor(text);
    }
}

void PreviewButtons::Command1_Click() {
    Form3& sample = form1_.Preview();
    // Seeds the chooser with the sample's colour, face and size. If a step throws, that setting
    // keeps its value from the previous use.
    Try([&] { Module1.DialogColor = sample.Text1ForeColor(); });
    Try([&] { Module1.DialogFontName = sample.Text1FontName(); });
    // The size is rounded to whole points, so any fraction is lost.
    Try([&] { Module1.DialogFontSize = ToInt32(sample.Text1FontSize()); });
    // A cancel leaves the settings as seeded. The steps below then write back the sample's colour,
    // face and whole-point size, along with the style flags of the last confirmed choice.
    Try([&] { Module1.ShowFontDialog(); });
    // A value the sample refuses (an empty face, a size it cannot show) leaves that property.
    Try([&] { sample.SetText1FontName(Module1.DialogFontName); });
    Try([&] { sample.SetText1FontSize(Module1.DialogFontSize); });
    Try([&] { sample.SetText1FontItalic(Module1.DialogItalic() != 0); });
    Try([&] { sample.SetText1FontBold(Module1.DialogBold() != 0); });
    Try([&] { sample.SetText1FontUnderline(Module1.DialogUnderline() != 0); });
    Try([&] { sample.SetText1ForeColor(Module1.DialogColor); });
    Try([&] {
        // Only when the text is the target does the chosen colour also become the main window's
        // picked colour.
        if (!form1_.Option1->isChecked()) return;
        form1_.PickedColor = Module1.DialogColor;
        form1_.LabelTextCvetPredvar();
        form1_.LabelTextCvet();
    });
}

void PreviewButtons::ContrastFit_Click() {
    Form3& sample = form1_.Preview();
    const std::array<int, 3> sliders = {form1_.Slider1[0]->value(), form1_.Slider1[1]->value(),
                                        form1_.Slider1[2]->value()};
    ContrastFit fit;
    if (form1_.Check1->isChecked()) {
        // "+" paints both colours alike: no brightness can part them.
        fit.goal = ContrastLevel::AA;
    } else {
        // The fixed colour is the one the sliders do not edit: the background when the text is the
        // target, the text otherwise.
        const ColorValue other =
            form1_.Option1->isChecked() ? sample.Text1BackColor() : sample.Text1ForeColor();
        fit = NearestPassing(sliders, other, sample.Contrast->LargeText());
    }
    // Any outcome other than Found goes to the readout to be reported, and the sliders stay where
    // they are.
    if (fit.outcome != ContrastFit::Found) {
        sample.Contrast->NoteFit(fit);
        return;
    }
    // Setting the sliders and then calling Cvet sends the fitted colour through the usual
    // slider-driven refresh.
    for (int i = 0; i < 3; ++i) form1_.Slider1[i]->SetValue(fit.sliderValues[i]);
    form1_.Cvet();
}

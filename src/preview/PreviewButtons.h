// Пигмик — the main window's buttons for the preview: the targets "Текст" and "Фон", the tie "+"
// and "Шрифт".
#pragma once

#include "Module1.h"

class Form1;

class PreviewButtons {
  public:
    explicit PreviewButtons(Form1& form1);

    // Make the sample's text colour (Option1) or background (Option2) the target and load it into
    // the main window.
    void Option1_Click();
    void Option2_Click();
    // Copies one of the sample's colours onto the other, on every click.
    void Check1_Click();
    // Lets the user choose the sample's font and text colour.
    void Command1_Click();
    // "подобрать" beside the contrast readout: moves the colour the sliders edit along its
    // brightness axis to the nearest one that reaches AA against the sample's other colour (AAA
    // when the pair has AA already), through the slider-driven refresh; or says why it cannot.
    void ContrastFit_Click();

    ::Module1 Module1;  // the font chooser's settings, for the whole run

  private:
    void LoadTarget(bool text);

    Form1& form1_;
};

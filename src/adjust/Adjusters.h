// src/adjust — the component sliders, the level fields and the brightness slider.
// Пигмик — the four sliders of the main window and the level fields under them: component moves,
// typed levels and the brightness slider's snapshot-and-scale gesture.
#pragma once

#include <QObject>
#include <cstdint>

#include "Brightness.h"

class Form1;

class Adjusters : public QObject {
    Q_OBJECT
  public:
    // Connects the handlers to Form1's sliders and level fields.
    explicit Adjusters(Form1& form);

    void Slider1_Scroll(int index);
    void Slider1_GotFocus(int index);
    void Slider1_LostFocus(int index);
    void Slider1_MouseDown(int index);
    void Slider1_MouseUp(int index);
    void Text1_KeyUp(int key);

    // The level field that the Left and Right arrow keys last moved the focus to.
    std::int16_t LevelFocus = 0;
    // The component sliders as they stood when the user last took hold of the brightness slider.
    BrightnessBase BrightnessSnapshot;
    // 1 after a mouse release on the brightness slider: its moves then leave the colour alone
    // until the next mouse press on any slider.
    std::int16_t BrightnessReleased = 0;

  private:
    void TakeSnapshot();
    void ApplyBrightness();

    Form1& form_;
};

// Пигмик — the font chooser's settings, kept between uses for the whole run.
#pragma once

#include <QString>
#include <cstdint>

#include "ColorValue.h"
#include "FontRequest.h"

class Module1 {
  public:
    explicit Module1(FontPlatform platform = FontPlatform::Screen());

    // Turns the settings into a request, shows the chooser and, when the user confirms, reads the
    // choice back into the settings. A cancel changes nothing.
    void ShowFontDialog();

    QString DialogFontName;
    std::int32_t DialogFontSize = 0;  // whole points
    ColorValue DialogColor = 0;

    // Bold, italic and underline come only from the last confirmed choice (all off at first);
    // so does strikeout, which nothing applies to the sample.
    std::int16_t DialogBold() const { return dialogBold_; }
    std::int16_t DialogItalic() const { return dialogItalic_; }
    std::int16_t DialogUnderline() const { return dialogUnderline_; }
    std::int16_t DialogStrikeout() const { return dialogStrikeout_; }

    FontPlatform Platform;

  private:
    std::int16_t dialogBold_ = 0;  // -1 true, 0 false, like the other three
    std::int16_t dialogItalic_ = 0;
    std::int16_t dialogUnderline_ = 0;
    std::int16_t dialogStrikeout_ = 0;
};

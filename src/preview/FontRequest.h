// Пигмик — what the font chooser is asked and what it answers.
//
// The request carries the same fields as the classic font dialog's: a logical font (height in
// pixels from the screen's dots per inch, weight, style bytes, face), the point size in tenths,
// the flags, the colour and the font type, on the way back with the bold bit.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "ColorValue.h"

struct LogicalFont {
    std::int32_t Height = 0;  // pixels; negative on the way back: the character height
    std::int32_t Width = 0;
    std::int32_t Escapement = 0;
    std::int32_t Orientation = 0;
    std::int32_t Weight = 0;  // 0 (any), 400 regular, 700 bold
    std::uint8_t Italic = 0;
    std::uint8_t Underline = 0;
    std::uint8_t StrikeOut = 0;
    std::uint8_t CharSet = 0;
    std::uint8_t OutPrecision = 0;
    std::uint8_t ClipPrecision = 0;
    std::uint8_t Quality = 0;
    std::uint8_t PitchAndFamily = 0;
    QString FaceName;  // the whole family name, however long
};

// Flags of the request.
inline constexpr std::uint32_t kScreenFonts = 0x1;
inline constexpr std::uint32_t kInitToLogicalFont = 0x40;
inline constexpr std::uint32_t kEffects = 0x100;  // underline, strikeout and the colour list

// Bits of the font type.
inline constexpr std::uint16_t kBoldFontType = 0x100;
inline constexpr std::uint16_t kItalicFontType = 0x200;
inline constexpr std::uint16_t kRegularFontType = 0x400;
inline constexpr std::uint16_t kScreenFontType = 0x2000;

struct FontRequest {
    LogicalFont Font;
    std::int32_t PointSize = 0;  // tenths of a point
    std::uint32_t Flags = 0;
    ColorValue Color = 0;
    std::uint16_t FontType = 0;
};

// The services the font routine needs from the platform. Tests replace them, so that no dialog
// is ever opened by a test.
struct FontPlatform {
    // The screen's vertical dots per logical inch.
    std::function<double()> ScreenDotsPerInchY;
    // Shows the chooser for the request; true when the user confirmed, with the choice written
    // back into the request; false when the user cancelled.
    std::function<bool(FontRequest&)> ChooseFont;
    // The face the font system actually uses for a logical font; nothing when no font can be
    // made from it.
    std::function<std::optional<QString>(const LogicalFont&)> RealisedFace;

    static FontPlatform Screen();  // the real screen, the real chooser, the real fonts
};

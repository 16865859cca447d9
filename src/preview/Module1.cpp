/*
 * Carries the font chooser's settings to and from a FontRequest through the three hooks of a
 * FontPlatform: the screen's vertical dots per inch, the chooser itself and the face a logical
 * font realises to. Screen() connects them to the primary screen, the dialog chooser and Qt's font
 * matching, and the constructor accepts any other set.
 */
#include "Module1.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <utility>

#include "FontChooser.h"
#include "ReadNumber.h"

namespace {

// Flags hold -1 for true, as the dialog settings store them.
std::int16_t Flag(bool on) {
    return on ? -1 : 0;
}
// Any nonzero flag becomes the request's 1.
std::uint8_t Byte(std::int16_t flag) {
    return flag != 0 ? 1 : 0;
}

double ScreenDpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 96 when there is no primary screen.
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// Asks Qt which family it really matches for the logical font. A negative Height counts by its
// size, and a weight outside 1..1000 keeps the default. An empty family counts as no face.
std::optional<QString> FaceOf(const LogicalFont& logical) {
    QFont font(logical.FaceName);
    if (logical.Height != 0) font.setPixelSize(std::abs(logical.Height));
    if (logical.Weight > 0 && logical.Weight <= 1000) font.setWeight(QFont::Weight(logical.Weight));
    font.setItalic(logical.Italic != 0);
    QString face = QFontInfo(font).family();
    if (face.isEmpty()) return std::nullopt;
    return face;
}

}  // namespace

FontPlatform FontPlatform::Screen() {
    return {ScreenDpiY, ChooseFontInDialog, FaceOf};
}

Module1::Module1(FontPlatform platform) : Platform(std::move(platform)) {}

void Module1::ShowFontDialog() {
    FontRequest request;  // every field zero
    // Linux family names are often longer than the classic 31 characters; the chooser is given
    // the whole name.
    request.Font.FaceName = DialogFontName;
    const double dotsPerInch = Platform.ScreenDotsPerInchY();
    // Points to pixels: 12 points at 96 dots per inch gives 16.
    request.Font.Height = ToInt32(DialogFontSize / 72.0 * dotsPerInch);
    request.Font.Italic = Byte(dialogItalic_);
    request.Font.Underline = Byte(dialogUnderline_);
    request.Font.StrikeOut = Byte(dialogStrikeout_);
    if (dialogBold_ != 0) request.Font.Weight = 700;
    // Tenths of a point: 12 points gives 120.
    request.PointSize = ToInt32(DialogFontSize * 10.0);
    request.Flags = kScreenFonts | kInitToLogicalFont | kEffects;
    request.Color = DialogColor;
    request.FontType = kScreenFontType;

    if (!Platform.ChooseFont(request)) return;

    dialogItalic_ = Flag(request.Font.Italic != 0);
    dialogUnderline_ = Flag(request.Font.Underline != 0);
    dialogStrikeout_ = Flag(request.Font.StrikeOut != 0);
    // Integer division drops the tenths: 125 comes back as 12 points.
    DialogFontSize = request.PointSize / 10;
    // The top byte of a colour answer is no part of the colour.
    DialogColor = request.Color & kMaxColor;
    // Bold is read from the font-type bit, not from the weight the chooser returned.
    dialogBold_ = Flag((request.FontType & kBoldFontType) != 0);
    // With no realised face, the previous name stays.
    if (std::optional<QString> face = Platform.RealisedFace(request.Font)) DialogFontName = *face;
}

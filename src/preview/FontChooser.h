// Пигмик — our own font chooser: face, size, bold, italic, underline, strikeout and text colour.
#pragma once

#include <QDialog>
#include <optional>

#include "FontRequest.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;

class FontChooser : public QDialog {
    Q_OBJECT
  public:
    // Opens on the request: its face, its point size, its weight and style bytes, its colour.
    explicit FontChooser(const FontRequest& request, QWidget* parent = nullptr);

    // Writes the user's choice into the request, as a confirmed classic font dialog does.
    void WriteAnswer(FontRequest& request) const;

    // The size typed or picked, to a tenth of a point; nothing when it is no size from 1 to 1638.
    std::optional<double> ChosenSize() const;

    QComboBox* Face = nullptr;
    QComboBox* Size = nullptr;
    QCheckBox* Bold = nullptr;
    QCheckBox* Italic = nullptr;
    QGroupBox* Effects = nullptr;
    QCheckBox* Strikeout = nullptr;
    QCheckBox* Underline = nullptr;
    QComboBox* Colour = nullptr;
    QLabel* Sample = nullptr;
    QDialogButtonBox* Buttons = nullptr;

  private:
    void UpdateSample();
};

// Shows the chooser and waits for the user's answer. The chooser has no owner: the other windows
// stay usable while it is open, as with the classic dialog. True when the user confirmed.
bool ChooseFontInDialog(FontRequest& request);

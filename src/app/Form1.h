// Пигмик — the main window: every control, the one current colour and its refresh routines.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "Controls.h"

class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class Form2;
class ColorViews;
class Form3;
class PreviewButtons;
class Adjusters;
class ValueFields;
class about;
class AboutLinks;
class ScreenCapture;

class Form1 : public QWidget {
    Q_OBJECT
  public:
    // Builds the window and runs its Load: the preview window appears first, then the window
    // opens on coral. The caller shows the window (ShowCentred).
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    void ShowCentred();

    // The refresh routines. Every colour source ends in one of two sequences:
    // PickedColor + LabelTextCvetPredvar + LabelTextCvet, or the sliders + Cvet.
    void LabelTextCvetPredvar();
    void Cvet();
    void LabelTextCvet();
    void Check2_Click();
    // A colour from outside the sliders (a typed value, the palette, a capture): the sliders
    // take its levels, then the slider sequence shows it.
    void TakeColor(ColorValue color);

    Form3& Preview() { return *form3_; }
    PreviewButtons& PreviewHandlers() { return *previewButtons_; }
    Adjusters& Adjust() { return *adjusters_; }      // sliders, level fields, brightness
    ValueFields& Values() { return *valueFields_; }  // typed values, copy on double click
    // The capture and About windows load at their first use and stay loaded until Unload.
    Form2& CaptureWindow();
    about& AboutWindow();
    ScreenCapture& Capture() { return *capture_; }
    ColorViews& Views() { return *colorViews_; }  // the grid, list and palette handlers
    AboutLinks& Links() { return *links_; }

    // The current colour and its derived forms; nothing else in the program keeps a copy.
    ColorValue PickedColor = 0;
    ColorValue ShownColor = 0;
    ColorValue LastNamedColor = 0;
    Level LevelRed = 0;
    Level LevelGreen = 0;
    Level LevelBlue = 0;
    QString HexRed, HexGreen, HexBlue, HexText;
    QString WebName, RusName;
    std::int16_t SkipPreview = 0;  // 1: the next LabelTextCvet leaves the preview alone

    // Controls, reachable by name.
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame4 = nullptr;
    std::array<TextField*, 4> Text2{};  // decimal, hexadecimal, web name, Russian name
    QPushButton* Check2 = nullptr;      // hexadecimal letter case
    ClickLabel* Label141 = nullptr;
    QPushButton* Command1 = nullptr;  // "Шрифт"
    QPushButton* Command3 = nullptr;  // "Помощь"
    QPushButton* Command4 = nullptr;  // "Захват"
    QPushButton* Option1 = nullptr;   // preview target: text
    QPushButton* Check1 = nullptr;    // text and background together
    QPushButton* Option2 = nullptr;   // preview target: background
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QRadioButton* Option4 = nullptr;    // swatch grid view
    QRadioButton* Option5 = nullptr;    // name list view
    QRadioButton* Option6 = nullptr;    // palette view
    PictureBox* Picture3 = nullptr;     // swatch grid
    QListWidget* List1 = nullptr;       // name list
    PictureBox* Picture2 = nullptr;     // palette
    std::array<Slider*, 4> Slider1{};   // red, green, blue (minus the level), brightness
    std::array<TextField*, 4> Text1{};  // the levels and minus the brightness

  signals:
    // The main window has closed and taken the other windows with it: the program ends here.
    void Unloaded();

  protected:
    void closeEvent(QCloseEvent* event) override;  // Unload

  private:
    void BuildControls();
    void WriteHexText();

    std::unique_ptr<Form3> form3_;
    std::unique_ptr<PreviewButtons> previewButtons_;
    std::unique_ptr<Adjusters> adjusters_;
    std::unique_ptr<ValueFields> valueFields_;
    std::unique_ptr<Form2> form2_;
    std::unique_ptr<about> about_;
    std::unique_ptr<ScreenCapture> capture_;
    std::unique_ptr<AboutLinks> links_;
    std::unique_ptr<ColorViews> colorViews_;  // the swatch grid, name list and palette
};

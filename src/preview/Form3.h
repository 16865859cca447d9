// Пигмик — the floating preview: a sample text in the colours being chosen.
#pragma once

#include <QCursor>
#include <QPoint>
#include <QRect>
#include <QTextEdit>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <utility>

#include "ColorValue.h"

class ContrastDisplay;
class QMenu;

class Form3 : public QWidget {
    Q_OBJECT
  public:
    Form3();

    // The sample's colours. Whoever sets the sample's background sets the grip's in the same
    // step, so the grip is told apart only by its pointer.
    ColorValue Text1BackColor() const;
    ColorValue Text1ForeColor() const;
    ColorValue Text2BackColor() const;
    void SetText1BackColor(ColorValue color);
    void SetText1ForeColor(ColorValue color);
    void SetText2BackColor(ColorValue color);

    // The sample's font. The name and the size setters refuse what the sample cannot show (an
    // empty name, a size outside 0..1638 points, a font in which its text would be too tall to
    // lay out) and return false, leaving the font as it was.
    QString Text1FontName() const;
    double Text1FontSize() const;
    bool Text1FontBold() const;
    bool Text1FontItalic() const;
    bool Text1FontUnderline() const;
    bool SetText1FontName(const QString& name);
    bool SetText1FontSize(double points);
    void SetText1FontBold(bool bold);
    void SetText1FontItalic(bool italic);
    void SetText1FontUnderline(bool underline);

    // Where things are, in twips. These are the true positions; the widgets show them rounded
    // to whole pixels.
    QRect WindowTwips() const { return windowTwips_; }
    QRect Text1Twips() const { return text1Twips_; }
    QRect Text2Twips() const { return text2Twips_; }

    // Moving by the sample and resizing by the grip, with any mouse button.
    void Text1_MouseDown(QPointF position);
    void Text1_MouseMove();
    void Text1_MouseUp();
    void Text2_GotFocus();
    void Text2_MouseDown(QPointF position);
    void Text2_MouseMove();
    void Text2_MouseUp();

    // The cursor's position on the screen in pixels, read at every mouse move over the fields.
    // QCursor::pos unless a test scripts it.
    std::function<QPoint()> CursorSource;

    // Drag state, in twips except CursorPos (pixels).
    QPoint CursorPos;
    std::int32_t PressX = 0, PressY = 0;
    std::int32_t NewX = 0, NewY = 0;
    std::int32_t PressLeft = 0, PressTop = 0;
    std::int16_t Dragging = 0;  // 1 from a press on the sample or the grip until the release

    // Whether the compositor moves and resizes the window (native Wayland), asked at the first
    // move of a drag; the window's own arithmetic does it elsewhere. Tests may set it.
    bool SystemPlacement = false;

    QTextEdit* Text1 = nullptr;  // the sample
    QTextEdit* Text2 = nullptr;  // the resize grip, above the sample

    // The contrast of the sample's text against its background (off unless the user asks).
    ContrastDisplay* Contrast = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool Text1Event(QEvent* event);
    bool Text2Event(QEvent* event);
    bool SampleKey(QEvent* event);
    QMenu* SampleMenu();
    void SampleChanged();
    void ApplyGeometry();
    void AdoptScreenPosition();
    void AdoptWindowGeometry();
    bool HandToCompositor(bool resize);
    bool SetText1Font(const QFont& font);
    static bool SetBackColor(QTextEdit* field, ColorValue& stored, ColorValue color);
    void TellColours();  // the sample's colours in its accessible description
    std::pair<ColorValue, ColorValue> toldColours_{};  // text and background last told
    static void FillBackground(QWidget* viewport, ColorValue color, const QPaintEvent& event);

    ColorValue text1Back_ = -1;  // none yet: the constructor sets both
    ColorValue text2Back_ = -1;
    QRect windowTwips_;
    QRect text1Twips_;
    QRect text2Twips_;
    QCursor text1Cursor_;   // the sample's own pointer, back after a move
    QPoint pressWindowAt_;  // the window's place at the last press on the sample
};

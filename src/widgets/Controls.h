// Пигмик — the small set of controls the windows are built from.
//
// Each control reports only what the user does. Writes from code go through the Set* helpers,
// which block the control's own change signals, so no handler ever runs because code wrote a
// value or a text.
#pragma once

#include <QClipboard>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <functional>

#include "ColorValue.h"

// Positions and sizes are designed in twips; 15 twips make one device-independent pixel.
inline constexpr int kTwipsPerPixel = 15;
QRect TwipsRect(int left, int top, int width, int height);

QColor ToQColor(ColorValue value);
ColorValue FromQColor(const QColor& color);
// The colour as the value fields write it: RRGGBB in capitals, and a number in decimals.
QString HexText(ColorValue value);
QString DecimalText(int value);

// A vertical slider whose minimum is at the top, like the classic trackbar.
class Slider : public QSlider {
    Q_OBJECT
  public:
    Slider(int minimum, int maximum, QWidget* parent);
    // Moves the thumb without raising Scroll.
    void SetValue(int value);

  signals:
    void Scroll();  // the user moved the thumb (drag, channel click, arrow, page, Home, End)
    void MouseDown();
    void MouseUp();
    void GotFocus();
    void LostFocus();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    bool userMove_ = false;  // a user action has moved the position; its value change is next
};

// A single-line text field with the KeyUp and DblClick events. A copy by key is confirmed to a
// screen reader ("скопировано: …").
class TextField : public QLineEdit {
    Q_OBJECT
  public:
    explicit TextField(QWidget* parent);
    void SetText(const QString& text);
    void SetBackColor(ColorValue color);

  signals:
    void KeyUp(int key);  // a Qt::Key, after the field has handled the key
    void DblClick();
    void CopyAll();  // Ctrl+C or Ctrl+Insert with nothing selected

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // Pastes with one question to the clipboard's owner (see ClipboardText).
    void PasteFrom(QClipboard::Mode mode);
};

// A label that reports clicks. Given the focus (a link), Enter and Space click it as well.
class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  public slots:
    void Activate() { emit Click(); }

  signals:
    void Click();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A picture area with the classic two-pixel sunken border; the image sits unscaled at the
// top-left corner of the inside. MouseDown reports the image pixel under the pointer.
//
// On a screen whose device-pixel ratio is not 1 an image pixel covers a varying number of device
// pixels. The area then draws every device pixel with the image pixel under its centre, and maps
// a press through the same rule, so the pixel reported is always the one drawn under the pointer.
class PictureBox : public QFrame {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent);
    void SetImage(QImage image);
    // The picture made by make when it is first drawn or read.
    void SetImageMaker(std::function<QImage()> make);
    const QImage& Image() const;
    // The pixel of the inside (the image's coordinates, image or not) drawn at a position in
    // the window; (-1, -1) on the border or outside.
    QPoint InsidePixelAt(QPointF windowPos) const;
    // The same under the pointer of a mouse event on this area, and the image pixel under it,
    // (-1, -1) when the pointer misses the image.
    QPoint InsidePixelUnder(const QMouseEvent& event) const;
    QPoint ImagePixelUnder(const QMouseEvent& event) const;

  signals:
    void MouseDown(Qt::MouseButton button, QPoint imagePixel);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    mutable QImage image_;
    mutable std::function<QImage()> make_;
};

// A cursor from the program's resources (":/cursor-hand.png", ":/cursor-cross.png").
QCursor HandCursor();
QCursor CrossCursor();

// src/sources — the colour sources of the main window: swatch grid, name list, palette.
// Пигмик — the colour views of the main window: the swatch grid, the name list, the palette
// picture and the option buttons that switch between them.
#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>

class Form1;
class QMouseEvent;

class ColorViews : public QObject {
    Q_OBJECT
  public:
    // Each List1 entry keeps its colour under this role (its item data).
    static constexpr int kItemDataRole = Qt::UserRole;

    // Draws the two pictures, fills the list and connects the handlers to Form1's controls.
    explicit ColorViews(Form1& form);

    static QImage SwatchPicture();
    static QImage PalettePicture();

    void Option4_Click();
    void Option5_Click();
    void Option6_Click();
    void Label_Click(int n);
    void List1_Click();
    void Picture2_MouseDown(Qt::MouseButton button, QPoint pixel);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The label (1..140) over the swatch under the pointer of a mouse event on Picture3, 0 for
    // none.
    int LabelAt(const QMouseEvent& event) const;
    void FillList();
    void ShowViews(bool palette, bool grid, bool list);
    bool ListMouseEvent(QEvent* event);
    bool ListKeyEvent(QEvent* event);
    void GridMouseEvent(QEvent* event);

    Form1& form_;
    int pressedLabel_ = 0;         // the label under the left button's press in Picture3
    bool listButtonDown_ = false;  // the left button went down in List1 and is not up yet
};

// Пигмик — the capture window's magnifier and keys: the device pixels round the pointer shown
// enlarged beside it, the one under the hot spot outlined with its value; the arrow keys move the
// pointer by one device pixel (Shift: ten), Space or Enter picks as a press does.
#pragma once

#include <QPoint>
#include <QWidget>

class Form2;

class Magnifier : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kReach = 7;  // pixels shown on each side of the one under the hot spot
    static constexpr int kZoom = 8;   // screen pixels per snapshot pixel
    static constexpr int kGap = 24;   // from the hot spot to the nearest corner of the lens

    explicit Magnifier(Form2& form2);

    // The snapshot pixel under the hot spot, the one a press or Space would pick.
    QPoint Pixel() const { return pixel_; }
    // Moves the pointer and the lens to a snapshot pixel, kept on the snapshot.
    void MoveTo(QPoint pixel);
    void Pick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void Follow(QPoint pixel);  // the lens alone
    qreal Ratio() const;
    QPointF WidgetPosition(QPoint pixel) const;

    Form2& form2_;
    QPoint pixel_;
    QPoint warpedTo_{-1, -1};  // where the keys last put the pointer, in window pixels
};

// Пигмик — the capture window's magnifier: the device pixels round the hot spot shown enlarged
// beside it, the one under the hot spot outlined with its value. A view only: it never takes
// a press or a move, which go to the snapshot below it.
#pragma once

#include <QPoint>
#include <QWidget>

class CaptureScreen;

class Magnifier : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kReach = 7;  // pixels shown on each side of the one under the hot spot
    static constexpr int kZoom = 8;   // screen pixels per snapshot pixel
    static constexpr int kGap = 24;   // from the hot spot to the nearest corner of the lens

    explicit Magnifier(CaptureScreen& window);

    // The snapshot pixel at the lens's centre, the one a press or Space would pick.
    QPoint Pixel() const { return pixel_; }
    // Moves the hot spot to a snapshot pixel, kept on the snapshot, the pointer with it.
    void MoveTo(QPoint pixel);
    // Shows the lens round a snapshot pixel of this window's screen.
    void ShowAt(QPoint pixel);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    CaptureScreen& window_;
    QPoint pixel_;
};

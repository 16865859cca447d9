// Пигмик — the capture window: a snapshot of the whole screen, shown where it was taken, from
// which a press picks a colour.
#pragma once

#include <QImage>
#include <QWidget>

#include "CaptureSource.h"
#include "ColorValue.h"

// A borderless picture area that shows its image unscaled at its top-left corner, one image
// pixel per device pixel, and reports presses with the image pixel under the hot spot.
class SnapshotPicture : public QWidget {
    Q_OBJECT
  public:
    explicit SnapshotPicture(QWidget* parent);
    void SetImage(QImage image);
    const QImage& Image() const { return image_; }
    // The image pixel under a widget position: the position in device pixels of the image's own
    // ratio. May lie outside the image.
    QPoint ImagePixelAt(QPointF widgetPos) const;
    // The colour shown at a widget position: the image pixel, or the background beside it.
    ColorValue ColorAt(QPointF widgetPos) const;
    // Where a press at a position of this widget happened, to the device pixel.
    QPointF PressPosition(QPointF pos) const;

  signals:
    void MouseDown(QPointF widgetPos);  // any button

  protected:
    QPaintEngine* paintEngine() const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QImage image_;
};

class Form2 : public QWidget {
    Q_OBJECT
  public:
    // Load: the window covers the whole desktop. `ended` hears how each capture ended, before
    // the window hides.
    explicit Form2(CaptureEnded ended);

    // Puts a new snapshot in Picture1 and shows the window over the whole desktop as it is now.
    void ShowSnapshot(QImage snapshot);

    // Picks the colour shown at a position of Picture1 and ends the capture with it.
    void Picture1_MouseDown(QPointF pos);
    // Ends the capture without a colour.
    void Cancel();

    SnapshotPicture* Picture1 = nullptr;
    ColorValue CapturedColor = 0;  // the colour read at the last press

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FitToDesktop();
    void Leave(const CaptureOutcome& outcome);
    void ReleaseSurface();

    CaptureEnded ended_;
};

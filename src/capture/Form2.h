// Пигмик — the capture windows: the snapshot of the desktop shown where it was taken, one
// borderless window per screen, from which a press picks a colour. `Form2` is the primary
// screen's and leads the others: presses, keys, Escape and the magnifier are handled there.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "CaptureSource.h"
#include "ColorValue.h"
#include "Snapshot.h"

class Form2;
class Magnifier;
class QScreen;

// A borderless picture area that shows its screen's part of the snapshot unscaled, one picture
// pixel per device pixel, and reports presses and moves.
class SnapshotPicture : public QWidget {
    Q_OBJECT
  public:
    explicit SnapshotPicture(QWidget* parent);
    // The snapshot, and the part of it this area shows: the picture pixel at its top-left and
    // how many picture pixels make one of its own.
    void SetSnapshot(Snapshot snapshot, QPoint origin, qreal ratio);
    const QImage& Image() const { return snapshot_.image; }
    const Snapshot& Shot() const { return snapshot_; }
    QPoint Origin() const { return origin_; }
    qreal Ratio() const { return ratio_; }

    // The picture pixel under a widget position. May lie outside the picture.
    QPoint ImagePixelAt(QPointF widgetPos) const;
    // The middle of a picture pixel, in widget positions.
    QPointF WidgetPosition(QPoint pixel) const;
    // The picture pixel under the pointer that an event at `pos` reported: the window system's
    // own device pixel where it knows it, as the event's position is rounded there.
    QPoint PixelUnderPointer(QPointF pos) const;
    // The colour shown at a picture pixel: the picture's, or the background where no screen
    // of the snapshot is.
    ColorValue ColorOf(QPoint pixel) const;
    // Where a press at a position of this widget happened, to the device pixel.
    QPointF PressPosition(QPointF pos) const { return WidgetPosition(PixelUnderPointer(pos)); }
    // The pointer's position as the window system gave it, before the toolkit rounded it for
    // the widget.
    void NotePrecise(std::optional<QPointF> pos) { precise_ = pos; }

  signals:
    void MouseDown(QPointF widgetPos);  // any button
    void MouseMove(QPointF widgetPos);

  protected:
    QPaintEngine* paintEngine() const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    Snapshot snapshot_;
    QPoint origin_;
    qreal ratio_ = 1.0;
    std::optional<QPointF> precise_;
};

// One screen's capture window.
class CaptureScreen : public QWidget {
    Q_OBJECT
  public:
    // `lead` is null for Form2 itself.
    CaptureScreen(Form2* lead, QWidget* parent = nullptr);

    SnapshotPicture* Picture1 = nullptr;
    Magnifier* Lens = nullptr;

    // Shows this screen's part of the snapshot, filling the screen.
    void ShowPart(const Snapshot& snapshot, const SnapshotScreen& part, QScreen* screen);
    // The window that handles presses, keys and the lens for all of them.
    Form2& Lead();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Form2* lead_;
};

class Form2 : public CaptureScreen {
    Q_OBJECT
  public:
    // Load: the window covers the primary screen. `ended` hears how each capture ended, before
    // the windows hide.
    explicit Form2(CaptureEnded ended);
    ~Form2() override;

    // Puts a new snapshot on every screen and shows the windows over the desktop as it is now.
    void ShowSnapshot(Snapshot snapshot);

    // Picks the colour shown at a position of Picture1 and ends the capture with it.
    void Picture1_MouseDown(QPointF pos);
    // Picks the colour of a snapshot pixel and ends the capture with it.
    void Pick(QPoint pixel);
    // Ends the capture without a colour.
    void Cancel();

    // The snapshot pixel under the hot spot: the one a press or Space picks, the lens's centre.
    QPoint HotSpot() const { return hotSpot_; }
    // Moves the hot spot (and the pointer, where the window system allows) to a snapshot pixel
    // on one of the screens.
    void MoveTo(QPoint pixel);

    // The windows showing the snapshot now: this one first.
    std::vector<CaptureScreen*> Windows() const;

    ColorValue CapturedColor = 0;  // the colour read at the last press

  private:
    friend class CaptureScreen;
    void KeyPressed(QKeyEvent* event);
    int PixelsPerDevicePixel() const;
    void PointerMoved(const SnapshotPicture& picture, QPointF pos);
    void Follow(QPoint pixel);
    void FollowPointer();
    void Attach(CaptureScreen& window);
    void Leave(const CaptureOutcome& outcome);
    void Dismiss();
    void ClosedFromOutside();
    void ReleaseSurface();
    void DropOtherScreens();

    CaptureEnded ended_;
    QPoint hotSpot_;
    QPoint warpedTo_{-1, -1};  // where the keys last put the pointer, window positions
    std::vector<QPointer<CaptureScreen>> others_;
};

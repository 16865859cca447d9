// Пигмик — a frame with a caption that repaints from a picture of itself.
#pragma once

#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGroupBox>

// The sliders and fields inside a frame repaint on every refresh, and the frame has to be drawn
// again beneath each of them: the style draws its border and lays its caption out anew every
// time. FrameBox draws itself once, on the window's background, into a picture, and repaints
// from the picture until anything that shapes its look changes (size, caption, state, palette,
// font, style, screen density).
//
// The picture is opaque, started from the window's background colour and drawn in the window's
// own pixel format, so it holds exactly the pixels the window would get, the caption's text
// included. Where the frame stands on anything but a window with a plain background, it draws
// itself the ordinary way.
class FrameBox : public QGroupBox {
    Q_OBJECT
  public:
    FrameBox(const QString& title, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    // Presses and moves on the frame or passed up from its children: only a checkable frame
    // has a use for them, and finding the part of the frame under the pointer lays the caption
    // out anew each time.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    struct Look {
        QStyleOptionGroupBox option;
        QFont font;
        QColor background;
        const QStyle* style = nullptr;
        qreal ratio = 1;
        QImage::Format format = QImage::Format_RGB32;
        QPainter::RenderHints hints;
    };
    static bool Same(const Look& a, const Look& b);
    void Draw(const Look& look);

    Look drawn_;
    QImage picture_;
};

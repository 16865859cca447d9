// Пигмик — the program's look: Fusion, with the frames of its text fields drawn once.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOptionFrame>
#include <vector>

// The value fields are written on every refresh, and each write repaints the whole field,
// frame included; Fusion draws that frame with antialiased curves, which costs more than the
// rest of the field together. ProgramStyle keeps a picture of each framed field's panel, drawn
// on the window's background exactly as it would be drawn there, and copies it in; any change
// of size, state, palette or density draws a new picture. Fields that do not stand alone on a
// window with a plain background are drawn the ordinary way.
class ProgramStyle : public QProxyStyle {
    Q_OBJECT
  public:
    ProgramStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

  private:
    struct Panel {
        QStyleOptionFrame option;  // at the origin
        QColor background;
        qreal ratio = 1;
        QImage::Format format = QImage::Format_RGB32;
        QPainter::RenderHints hints;
        QImage picture;
    };
    bool DrawKeptPanel(const QStyleOptionFrame& option, QPainter* painter,
                       const QWidget& widget) const;

    mutable std::vector<Panel> panels_;  // the most recently used first
};

// Installs ProgramStyle for the whole application.
void UseProgramStyle();

// The colour a child of `widget`'s parent stands on, when that parent is a window that fills
// its background with one opaque colour and nothing else is drawn there; invalid otherwise.
QColor PlainWindowBackground(const QWidget& widget);

// The format of the pixels a painter draws on: a picture drawn in it and copied in comes out
// the same as drawing there directly.
QImage::Format PaintTargetFormat(const QPainter& painter);

// Пигмик — the swatch grid and the palette by keyboard and screen reader: Tab reaches them, the
// arrows move a focus cell or a cross-hair, Space or Enter picks as the mouse does there.
#pragma once

#include <QObject>
#include <QPoint>

class Form1;
class FocusMark;
class QKeyEvent;

class SwatchKeys : public QObject {
    Q_OBJECT
  public:
    explicit SwatchKeys(Form1& form);

    // The cell (0..139, numbered down each column) that Space or Enter would pick.
    int FocusCell() const { return focusCell_; }
    void SetFocusCell(int cell);
    void Pick();  // the focus cell, as a left click on it

    // The accessible name of a cell: its name and its RRGGBB value.
    static QString CellName(int cell);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool Key(const QKeyEvent& key);
    void Announce();

    Form1& form_;
    FocusMark* mark_;
    int focusCell_ = 0;
};

class PaletteKeys : public QObject {
    Q_OBJECT
  public:
    explicit PaletteKeys(Form1& form);

    // The image pixel under the cross-hair.
    QPoint Position() const { return position_; }
    void SetPosition(QPoint pixel);
    void Pick();  // as a press on that pixel

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool Key(const QKeyEvent& key);

    Form1& form_;
    FocusMark* mark_;
    QPoint position_;
};

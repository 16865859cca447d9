// Пигмик — the swatch grid and the palette by keyboard and screen reader: Tab reaches them, the
// arrows move a focus cell or a cross-hair, Space or Enter picks as the mouse does there.
#pragma once

#include <QObject>
#include <QPoint>

class Form1;
class FocusMark;
class QKeyEvent;

class PictureBox;
class QMouseEvent;

// What the grid and the palette share: the focus by Tab alone, the mark shown while they have
// it, Space or Enter picking, and a press that moves the keyboard's place to the pointer's.
class PictureKeys : public QObject {
    Q_OBJECT
  public:
    virtual void Pick() = 0;

  protected:
    PictureKeys(Form1& form, PictureBox* picture);
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void FocusGained() {}
    virtual void Pressed(const QMouseEvent& press) = 0;
    virtual bool Move(const QKeyEvent& key) = 0;  // false for a key that is not a move

    Form1& form_;
    PictureBox* picture_;
    FocusMark* mark_;
};

class SwatchKeys : public PictureKeys {
    Q_OBJECT
  public:
    explicit SwatchKeys(Form1& form);

    // The cell (0..139, numbered down each column) that Space or Enter would pick.
    int FocusCell() const { return focusCell_; }
    void SetFocusCell(int cell);
    void Pick() override;  // the focus cell, as a left click on it

    // The accessible name of a cell: its name and its RRGGBB value.
    static QString CellName(int cell);

  protected:
    void FocusGained() override;
    void Pressed(const QMouseEvent& press) override;
    bool Move(const QKeyEvent& key) override;

  private:
    void Announce();

    int focusCell_ = 0;
};

class PaletteKeys : public PictureKeys {
    Q_OBJECT
  public:
    explicit PaletteKeys(Form1& form);

    // The image pixel under the cross-hair.
    QPoint Position() const { return position_; }
    void SetPosition(QPoint pixel);
    void Pick() override;  // as a press on that pixel

    // What a screen reader reads about the palette: the place, its colour, the keys.
    QString Description() const;

  protected:
    void Pressed(const QMouseEvent& press) override;
    bool Move(const QKeyEvent& key) override;

  private:
    QPoint position_;
};

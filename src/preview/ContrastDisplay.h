// src/preview — the floating sample window, its contrast readout and the font chooser.
// Пигмик — the contrast of the sample's text against its background: a small readout at the foot
// of the preview, off until the user asks for it (the sample's menu or F2) and remembered across
// runs, with "подобрать" beside it; the window's accessible description carries it always.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "Contrast.h"

class Form3;
class QAbstractButton;
class QMenu;
class QWidget;

class ContrastDisplay : public QObject {
    Q_OBJECT
  public:
    // Reads whether the user last had the readout on.
    explicit ContrastDisplay(Form3& preview);

    bool Shown() const { return shown_; }
    // Shows or hides the readout and remembers the choice for the next run.
    void SetShown(bool shown);

    // The sample's colours or font changed: the readout follows at once, the window's description
    // once the changes have settled.
    void Changed();
    // The window's size changed.
    void Place();

    // "подобрать" from the keyboard: asks for the fit while the readout is on.
    void AskFit() {
        if (shown_) emit FitAsked();
    }
    // Tells the user why "подобрать" changed nothing, until the next change.
    void NoteFit(const ContrastFit& fit);

    // The two items of the sample's menu: the readout on or off, and "подобрать".
    void AddMenuItems(QMenu& menu);

    // What the readout shows now ("4.54 : 1 · AA · Lc 71.6"; empty while it is off) and what a
    // screen reader is told ("Контраст 4.54 : 1, AA; APCA Lc 71.6").
    QString ShownText() const;
    QString Description() const;
    bool LargeText() const;

    // The readout and the button; nullptr until the readout is first shown.
    QWidget* Readout() const { return readout_; }
    QAbstractButton* FitButton() const { return fitButton_; }

    // How long the colours must stay still before a screen reader is told.
    static constexpr int kSettleMs = 300;

  signals:
    // "подобрать": the colour the sliders edit, to the nearest on its brightness axis that passes.
    void FitAsked();

  private:
    struct Reading {
        double ratio;
        ContrastLevel level;
        double lc;
        bool large;
    };
    Reading Read() const;
    QString ReadoutText() const;
    void Show(bool shown);
    void Build();
    void Refresh();
    void Settled();
    void Announce(const QString& said);

    Form3& preview_;
    bool shown_ = false;
    QWidget* readout_ = nullptr;
    QAbstractButton* fitButton_ = nullptr;
    QString note_;  // shown in place of the reading until the next change
    QTimer settle_;
    unsigned changes_ = 0;  // counts changes, so that the timer can tell whether more came
    unsigned armed_ = 0;    // the count when the timer was last started
};

// Пигмик — "Захват": the main window steps aside, the screen is photographed and shown in the
// capture window, where a press picks a colour.
#pragma once

#include <QObject>

#include "ScreenSnapshot.h"

class Form1;

class ScreenCapture : public QObject {
  public:
    explicit ScreenCapture(Form1& form1);

    // Where the next snapshots come from; the screen itself unless a test says otherwise.
    void SetSnapshotSource(SnapshotSource source) { source_ = std::move(source); }

    void Command4_Click();
    void Timer1_Timer();

  private:
    Form1& form1_;
    SnapshotSource source_ = GrabWholeScreen;
};

// Пигмик — "Захват": the main window steps aside, the screen is photographed and shown in the
// capture window, where a press picks a colour.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "CaptureSource.h"
#include "ScreenSnapshot.h"

class Form1;

class ScreenCapture : public QObject {
  public:
    explicit ScreenCapture(Form1& form1);

    // Where the next captures come from; the session's own way unless a test says otherwise.
    void SetSnapshotSource(SnapshotSource source) {
        source_ = GrabbedAtOnce(std::move(source));
        prepare_ = nullptr;
    }
    void SetCaptureSource(CaptureSource source) {
        source_ = std::move(source);
        prepare_ = nullptr;
    }

    // How the user hears why a capture is not available: a message box over the main window,
    // which does not wait for its answer. Tests read the sentence instead.
    std::function<void(const QString&)> TellUser;

    void Command4_Click();
    void Timer1_Timer();

    // The main window's end of every capture: the colour, if any, goes to the sliders and the
    // main window comes back; a reason is told.
    // `dismiss` takes the capture windows away, once the main window is back.
    void Ended(const CaptureOutcome& outcome, const std::function<void()>& dismiss);

    // A capture has been asked for and its answer has not come yet.
    bool Waiting() const { return waiting_; }

  private:
    void Answered(CaptureResult result);

    Form1& form1_;
    CaptureSource source_ = SessionCaptureSource();
    std::function<void()> prepare_ = SessionCapturePreparation();
    bool waiting_ = false;
};

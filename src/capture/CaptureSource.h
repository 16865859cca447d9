// src/capture — "Захват": the snapshot, one capture window per screen, the magnifier and the keys.
// Пигмик — where "Захват" gets its picture: a snapshot, a colour, or a reason why neither.
//
// An X11 session lets any client read the screen, so the snapshot is grabbed at once. A Wayland
// session does not; there the desktop portal takes the snapshot (or picks the colour itself) and
// answers later, after the compositor or the user has agreed.
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <variant>

#include "ColorValue.h"
#include "ScreenSnapshot.h"
#include "WindowSystem.h"

// No picture and no colour. An empty reason means the user changed their mind: nothing is said.
struct NoCapture {
    QString why;
};

// A snapshot of the whole desktop, a colour already picked, or nothing.
using CaptureResult = std::variant<Snapshot, ColorValue, NoCapture>;
using CaptureReply = std::function<void(CaptureResult)>;

// How a capture ended for whoever asked for it: the colour picked, or none (with the reason,
// empty when the user changed their mind).
using CaptureOutcome = std::variant<ColorValue, NoCapture>;
// `dismiss` takes the capture windows away; the asker calls it once its own window is back (a
// compositor lets a window come forward only on the word of the window pressed last).
using CaptureEnded =
    std::function<void(const CaptureOutcome& outcome, const std::function<void()>& dismiss)>;

// Starts one capture and answers exactly once, now or later, on the user-interface thread.
using CaptureSource = std::function<void(CaptureReply)>;

// A snapshot taken on the spot. A null picture returns quietly to the main window, as it always
// has on X11.
CaptureSource GrabbedAtOnce(SnapshotSource grab);

// The portal on a Wayland session, the direct grab elsewhere.
CaptureSource SessionCaptureSource();

// What can be done for the session's capture while the main window steps aside; empty when
// nothing can.
std::function<void()> SessionCapturePreparation();

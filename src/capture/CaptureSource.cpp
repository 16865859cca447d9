/*
 * Chooses how a capture starts: outside Wayland, a snapshot grabbed at once and answered
 * immediately; under Wayland, a shared portal capture that answers later.
 */
#include "CaptureSource.h"

#include <memory>

#include "PortalCapture.h"

CaptureSource GrabbedAtOnce(SnapshotSource grab) {
    return [grab = std::move(grab)](const CaptureReply& reply) {
        Snapshot snapshot = grab();
        // A null grab answers with an empty reason, so the main window returns without a word.
        if (snapshot.isNull()) return reply(NoCapture{});
        reply(std::move(snapshot));
    };
}

CaptureSource SessionCaptureSource() {
    if (!WaylandSession()) return GrabbedAtOnce(GrabWholeScreen);
    // Held by shared pointer so every copy of the returned source drives the one portal object.
    auto portal = std::make_shared<PortalCapture>();
    return [portal](CaptureReply reply) { portal->Start(std::move(reply)); };
}

std::function<void()> SessionCapturePreparation() {
    if (WaylandSession()) return nullptr;
    return PrepareScreenGrab;
}

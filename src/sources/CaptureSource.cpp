/*
 * Chooses how the screen is captured: outside Wayland by grabbing at once, and on Wayland through
 * a PortalCapture. Either source hands its result to the reply callback as an image or as
 * NoCapture.
 */
#include "CaptureSource.h"

#include <QGuiApplication>
#include <memory>

#include "PortalCapture.h"

CaptureSource GrabbedAtOnce(SnapshotSource grab) {
    return [grab = std::move(grab)](const CaptureReply& reply) {
        QImage snapshot = grab();
        // A null or zero-sized grab is reported as NoCapture rather than as an empty image.
        if (snapshot.isNull() || snapshot.size().isEmpty()) return reply(NoCapture{});
        reply(std::move(snapshot));
    };
}

bool WaylandSession() {
    // Qt's own Wayland platform decides first. Otherwise the session variables decide.
    if (CannotPlaceWindows()) return true;
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")) return true;
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool CannotPlaceWindows() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

CaptureSource SessionCaptureSource() {
    if (!WaylandSession()) return GrabbedAtOnce(GrabWholeScreen);
    // One portal object is shared by every call of the returned source.
    auto portal = std::make_shared<PortalCapture>();
    return [portal](CaptureReply reply) { portal->Start(std::move(reply)); };
}

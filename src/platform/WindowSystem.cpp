#include "WindowSystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

Desktop Decide() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) return Desktop::Wayland;
    const bool waylandSession =
        qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform == QLatin1String("xcb")) return waylandSession ? Desktop::Xwayland : Desktop::X11;
    // A platform without a screen of its own behaves as the session says, so that tests of
    // the portal's road run on it.
    return waylandSession ? Desktop::Xwayland : Desktop::Other;
}

}  // namespace

Desktop ThisDesktop() {
    return Decide();  // a few variables read: cheap enough to ask each time
}

bool WaylandSession() {
    const Desktop desktop = ThisDesktop();
    return desktop == Desktop::Wayland || desktop == Desktop::Xwayland;
}

bool CannotPlaceWindows() {
    return ThisDesktop() == Desktop::Wayland;
}

namespace {

// Waits for the owner's first show. A compositor reads the parent when a window is mapped, and
// the owner must be mapped itself by then, so a window already on screen is mapped anew.
class TransientTie : public QObject {
  public:
    TransientTie(QWidget& window, QWidget& owner) : QObject(&owner), window_(&window) {
        owner.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        watched->removeEventFilter(this);
        auto* owner = static_cast<QWidget*>(watched);
        QTimer::singleShot(0, this, [this, owner] {
            if (!window_ || !owner->windowHandle()) return deleteLater();
            const bool shown = window_->isVisible();
            if (shown) window_->hide();
            window_->winId();
            window_->windowHandle()->setTransientParent(owner->windowHandle());
            if (shown) window_->show();
            deleteLater();
        });
        return false;
    }

  private:
    QPointer<QWidget> window_;
};

}  // namespace

void FloatAbove(QWidget& window, QWidget& owner) {
    if (WaylandSession()) new TransientTie(window, owner);
}

#include "WindowSystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "SwayPlaces.h"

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
// the owner must be mapped itself by then, so a window already on screen is mapped anew. On
// native Wayland the window waits off screen until the compositor has placed the owner and given
// it the keyboard: one that places windows clear of each other (GNOME, Plasma) then puts it
// beside the owner, where mapped earlier it may land on the owner.
class TransientTie : public QObject {
  public:
    TransientTie(QWidget& window, QWidget& owner) : QObject(&owner), window_(&window) {
        if (CannotPlaceWindows() && window.isVisible()) {
            window.hide();
            shown_ = true;
        }
        owner.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool waitForKeyboard = CannotPlaceWindows();
        if (event->type() == (waitForKeyboard ? QEvent::WindowActivate : QEvent::Show)) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this, watched] { Tie(static_cast<QWidget*>(watched)); });
        } else if (waitForKeyboard && event->type() == QEvent::Show && !waiting_) {
            // A compositor that gives a new window no keyboard: not forever.
            waiting_ = true;
            QTimer::singleShot(kOwnerPlacedMs, this, [this, watched] {
                watched->removeEventFilter(this);
                Tie(static_cast<QWidget*>(watched));
            });
        }
        return false;
    }

  private:
    static constexpr int kOwnerPlacedMs = 1500;

    void Tie(QWidget* owner) {
        if (tied_) return;
        tied_ = true;
        if (!window_ || !owner->windowHandle()) return deleteLater();
        const bool shown = shown_ || window_->isVisible();
        if (window_->isVisible()) window_->hide();
        window_->winId();
        window_->windowHandle()->setTransientParent(owner->windowHandle());
        if (shown) {
            window_->show();
            // sway puts every new floating window in the middle of the screen, on the owner.
            sway_places::PlaceBeside(*window_, *owner);
        }
        deleteLater();
    }

    QPointer<QWidget> window_;
    bool shown_ = false;
    bool waiting_ = false;
    bool tied_ = false;
};

}  // namespace

void FloatAbove(QWidget& window, QWidget& owner) {
    if (WaylandSession()) new TransientTie(window, owner);
}

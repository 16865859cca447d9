#include "WindowSystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

bool WaylandSession() {
    if (CannotPlaceWindows()) return true;
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")) return true;
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool CannotPlaceWindows() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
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

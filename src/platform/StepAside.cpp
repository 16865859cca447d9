#include "StepAside.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include "SwayPlaces.h"
#include "WindowSystem.h"

namespace {

const char* const kMinimisedForCapture = "pigmikMinimisedForCapture";
const char* const kSwayPlace = "pigmikSwayPlace";  // where sway showed it before a capture

// How long a minimised window may wait for the compositor to restore it before it is shown
// anew, its place lost: the compositor may refuse the activation (no recent press of ours).
constexpr int kRestoreWaitMs = 600;

// Desktops known to restore a minimised window where it was and to honour the request to
// minimise; elsewhere (sway ignores it) the window would stay in the photograph.
bool MinimisesInPlace() {
    if (!CannotPlaceWindows()) return false;  // X11 puts a hidden window back where it was
    const QStringList desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& desktop : desktops) {
        if (desktop.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0 ||
            desktop.compare(QLatin1String("KDE"), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// Waits for a minimised window to be active again, then runs `then`; shows it anew if the
// compositor has not restored it in time.
class Restore : public QObject {
  public:
    Restore(QWidget& window, std::function<void()> then)
        : QObject(&window), window_(&window), then_(std::move(then)) {
        window.installEventFilter(this);
        QTimer::singleShot(kRestoreWaitMs, this, [this] { Finish(true); });
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            QTimer::singleShot(0, this, [this] { Finish(false); });
        }
        return false;
    }

  private:
    // Mapped anew, the window is placed anew. The windows that float above it went off screen
    // with it and come back with it, placed once it is.
    static void ShowAnew(QWidget& window) {
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (other != &window && other->isVisible() && other->windowHandle() &&
                other->windowHandle()->transientParent() == window.windowHandle()) {
                FloatAbove(*other, window);
            }
        }
        window.hide();
        window.show();
        window.activateWindow();
    }

    void Finish(bool late) {
        if (done_) return;
        done_ = true;
        if (late && window_ && !window_->isActiveWindow()) ShowAnew(*window_);
        if (then_) then_();
        deleteLater();
    }

    QPointer<QWidget> window_;
    std::function<void()> then_;
    bool done_ = false;
};

}  // namespace

void StepAside(QWidget& window) {
    if (MinimisesInPlace()) {
        window.setProperty(kMinimisedForCapture, true);
        window.showMinimized();
        return;
    }
    // sway shows a window anew in the middle of the screen that has the pointer: where it was is
    // noted here, and it is put back there.
    if (const auto placed = sway_places::FloatingWindow(window.windowTitle()))
        window.setProperty(kSwayPlace, placed->rect.topLeft());
    window.hide();
}

void ComeBack(QWidget& window, bool activate, std::function<void()> then) {
    if (!window.property(kMinimisedForCapture).toBool()) {
        window.show();
        if (const QVariant place = window.property(kSwayPlace); place.isValid()) {
            window.setProperty(kSwayPlace, QVariant());
            sway_places::PutBack(window, place.toPoint());
        }
        if (activate) window.activateWindow();
        if (then) then();
        return;
    }
    window.setProperty(kMinimisedForCapture, false);
    window.showNormal();
    window.activateWindow();
    new Restore(window, std::move(then));
}

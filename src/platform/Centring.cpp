#include "Centring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

// How long after showing a window a frame may still arrive; a window manager frames a window
// within a few event-loop turns of its mapping.
constexpr int kFrameWaitMs = 2000;

void MoveFrameToCentre(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    if (frame.topLeft() != window.frameGeometry().topLeft()) window.move(frame.topLeft());
}

// Centres the window again when its frame first shows up, then goes away.
class FrameWatch : public QObject {
  public:
    explicit FrameWatch(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
        QTimer::singleShot(kFrameWaitMs, this, [this] { deleteLater(); });
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Move && event->type() != QEvent::Show) return false;
        // The frame's size is known after the move that reparents the window into it.
        const QRect frame = window_.frameGeometry();
        if (frame == window_.geometry()) return false;
        window_.removeEventFilter(this);
        deleteLater();
        // Leave the event to finish first: moving from inside it would be undone by its own
        // bookkeeping.
        QTimer::singleShot(0, &window_, [window = QPointer<QWidget>(&window_)] {
            if (window) MoveFrameToCentre(*window);
        });
        return false;
    }

  private:
    QWidget& window_;
};

}  // namespace

void ShowCentredOnScreen(QWidget& window) {
    MoveFrameToCentre(window);
    window.show();
    if (window.frameGeometry() == window.geometry()) new FrameWatch(window);
}

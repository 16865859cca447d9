#include "ScreenCovers.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <memory>
#include <vector>

#include "Controls.h"
#include "Form2.h"

namespace {

// The snapshot shown on one more screen, from that screen's place on the desktop.
class ScreenCover : public QWidget {
  public:
    ScreenCover(Form2& form2, QScreen* screen, QPoint offset)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
          form2_(form2),
          offset_(offset) {
        setWindowTitle(form2.windowTitle());
        setAccessibleName(form2.accessibleName());
        setCursor(CrossCursor());
        setFocusPolicy(Qt::StrongFocus);
        setScreen(screen);
        setGeometry(screen->geometry());
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.drawImage(QPointF(-offset_), form2_.Picture1->Image());
    }
    void mousePressEvent(QMouseEvent* event) override {
        form2_.Picture1_MouseDown(event->position() + QPointF(offset_));
        event->accept();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) return form2_.Cancel();
        QWidget::keyPressEvent(event);
    }

  private:
    Form2& form2_;
    QPoint offset_;  // the screen's top-left corner in the picture
};

// The covers of the other screens, living as long as Form2 and hidden with it.
class ScreenCovers : public QObject {
  public:
    explicit ScreenCovers(Form2& form2) : QObject(&form2) {
        setObjectName(QStringLiteral("ScreenCovers"));
        form2.installEventFilter(this);
    }
    void Show(Form2& form2, QScreen* primary, QRect desktop) {
        covers_.clear();
        for (QScreen* screen : primary->virtualSiblings()) {
            if (screen == primary) continue;
            const QPoint offset = screen->geometry().topLeft() - desktop.topLeft();
            covers_.push_back(std::make_unique<ScreenCover>(form2, screen, offset));
            covers_.back()->showFullScreen();
        }
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) covers_.clear();
        return false;
    }

  private:
    std::vector<std::unique_ptr<ScreenCover>> covers_;
};

}  // namespace

void ShowOnEveryScreen(Form2& form2) {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return form2.show();
    const QRect desktop = primary->virtualGeometry();
    // Picture1 stays the whole desktop; the window shows the part under its own screen.
    form2.Picture1->setGeometry(
        QRect(desktop.topLeft() - primary->geometry().topLeft(), desktop.size()));
    form2.setScreen(primary);
    // The window's native side is let go between captures (Form2::ReleaseSurface); the new one
    // must be told to fill its screen again, which an unchanged state would not do.
    form2.setWindowState(form2.windowState() & ~Qt::WindowFullScreen);
    form2.showFullScreen();
    form2.raise();
    form2.activateWindow();
    QObject* kept = form2.findChild<QObject*>(QStringLiteral("ScreenCovers"));
    auto* covers = kept ? static_cast<ScreenCovers*>(kept) : new ScreenCovers(form2);
    covers->Show(form2, primary, desktop);
}

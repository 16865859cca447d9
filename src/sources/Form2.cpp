#include "Form2.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "CaptureSource.h"
#include "Controls.h"
#include "Form1.h"
#include "Magnifier.h"
#include "PointerPosition.h"
#include "ScreenCovers.h"
#include "ScreenSnapshot.h"
#include "StepAside.h"

SnapshotPicture::SnapshotPicture(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted here: the image, and the system window colour wherever no image
    // is. Filling the whole area first would write a large screen twice.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // On X11 the snapshot is drawn by the server from the memory it was grabbed into: painting
    // a large screen into the window's surface and sending it back took longer than the grab.
    // That needs a window of its own.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        setAttribute(Qt::WA_NativeWindow);
    }
}

void SnapshotPicture::SetImage(QImage image) {
    image_ = std::move(image);
    setAttribute(Qt::WA_PaintOnScreen,
                 testAttribute(Qt::WA_NativeWindow) && SharedWithServer(image_));
    update();
}

QPaintEngine* SnapshotPicture::paintEngine() const {
    return testAttribute(Qt::WA_PaintOnScreen) ? nullptr : QWidget::paintEngine();
}

QPoint SnapshotPicture::ImagePixelAt(QPointF widgetPos) const {
    // On a high-density screen a device-independent pixel holds several device pixels; the
    // press position keeps its fraction, so the hot spot lands on the exact device pixel.
    const qreal ratio = image_.isNull() ? 1.0 : image_.devicePixelRatio();
    return {static_cast<int>(std::floor(widgetPos.x() * ratio)),
            static_cast<int>(std::floor(widgetPos.y() * ratio))};
}

ColorValue SnapshotPicture::ColorAt(QPointF widgetPos) const {
    const QPoint pixel = ImagePixelAt(widgetPos);
    if (image_.valid(pixel)) return FromQColor(image_.pixelColor(pixel));
    return FromQColor(palette().color(backgroundRole()));
}

void SnapshotPicture::paintEvent(QPaintEvent* event) {
    if (testAttribute(Qt::WA_PaintOnScreen)) {
        if (ShowShared(*this, image_, event->region(), palette().color(backgroundRole()))) return;
        // The server cannot draw it here after all: painted the usual way from now on.
        setAttribute(Qt::WA_PaintOnScreen, false);
        update();
        return;
    }
    QPainter painter(this);
    const QSizeF size = image_.deviceIndependentSize();  // a partly covered pixel is filled too
    const QRect shown(0, 0, int(std::floor(size.width())), int(std::floor(size.height())));
    for (const QRect& beside : event->region().subtracted(shown))
        painter.fillRect(beside, palette().color(backgroundRole()));
    if (!image_.isNull()) painter.drawImage(QPointF(0, 0), image_);
}

QPointF SnapshotPicture::PressPosition(QPointF pos) const {
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1.0) return pos;
    // On a high-density screen the press comes rounded to whole device-independent pixels,
    // which cannot name every device pixel. The window system knows the pointer's device
    // pixel; it is taken unless the pointer has plainly moved on since the press.
    if (const std::optional<QPoint> device = PointerInWindow(*window())) {
        const QPointF precise = QPointF(*device) / ratio - QPointF(mapTo(window(), QPoint(0, 0)));
        if (std::abs(precise.x() - pos.x()) <= 1.0 && std::abs(precise.y() - pos.y()) <= 1.0) {
            return precise;
        }
    }
    return pos;
}

void SnapshotPicture::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(PressPosition(event->position()));
    event->accept();
}

Form2::Form2(Form1& form1)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      form1_(form1) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Захват цвета с экрана"));
    setAccessibleName(QStringLiteral("Захват цвета с экрана"));
    setFocusPolicy(Qt::StrongFocus);

    Picture1 = new SnapshotPicture(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAccessibleName(QStringLiteral("Снимок экрана"));
    Picture1->setCursor(CrossCursor());
    connect(Picture1, &SnapshotPicture::MouseDown, this, &Form2::Picture1_MouseDown);
    new Magnifier(*this);
    setGeometry(0, 0, 4080 / kTwipsPerPixel, 2865 / kTwipsPerPixel);
    FitToDesktop();
}

void Form2::FitToDesktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect desktop = screen->virtualGeometry();
    setGeometry(desktop);
    Picture1->setGeometry(0, 0, desktop.width(), desktop.height());
}

void Form2::ShowSnapshot(QImage snapshot) {
    // Monitors and resolutions change while the program runs: the window covers the desktop
    // as it is now.
    FitToDesktop();
    Picture1->SetImage(std::move(snapshot));
    if (CannotPlaceWindows()) return ShowOnEveryScreen(*this);
    show();
    raise();
    activateWindow();  // Escape must reach the window
}

void Form2::Picture1_MouseDown(QPointF pos) {
    CapturedColor = Picture1->ColorAt(pos);
    form1_.Slider1[0]->SetValue(-GetRed(CapturedColor));
    form1_.Slider1[1]->SetValue(-GetGreen(CapturedColor));
    form1_.Slider1[2]->SetValue(-GetBlue(CapturedColor));
    form1_.Cvet();
    BackToMainWindow();
}

void Form2::Cancel() {
    BackToMainWindow();
}

void Form2::BackToMainWindow() {
    // The snapshot stays until the main window is back: its press is what lets the compositor
    // restore a minimised main window.
    ComeBack(form1_, true, [this] {
        hide();
        ReleaseSurface();
    });
}

void Form2::ReleaseSurface() {
    // A hidden window keeps the screen-sized image it painted the snapshot into: a second full
    // copy beside the snapshot the clipboard shares. The window system's side goes with it and
    // comes back at the next show. Later, once the event that hid the window is done with it.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) destroy();
    });
}

void Form2::mousePressEvent(QMouseEvent* event) {
    // A press on the last device pixels of a high-density screen rounds to a position just
    // outside the picture and arrives here instead.
    Picture1_MouseDown(Picture1->PressPosition(Picture1->mapFrom(this, event->position())));
    event->accept();
}

void Form2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form2::closeEvent(QCloseEvent* event) {
    // Closed from outside (a window manager's key) while showing its snapshot: the program
    // would be left with no visible window, so this counts as a cancel. The main window's own
    // unload closes this window from code and is not affected.
    if (event->spontaneous() && isVisible()) {
        ComeBack(form1_, false);
        ReleaseSurface();
    }
    event->accept();
}

#include "Form2.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "Accessible.h"
#include "Controls.h"
#include "Magnifier.h"
#include "ScreenSnapshot.h"
#include "Speech.h"
#include "SwayPlaces.h"
#include "WindowSystem.h"
#include "X11Display.h"

SnapshotPicture::SnapshotPicture(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted here: the picture, and the system window colour wherever no
    // picture is. Filling the whole area first would write a large screen twice.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // the magnifier follows the pointer
    // On X11 the snapshot is drawn by the server from the memory it was grabbed into: painting
    // a large screen into the window's surface and sending it back took longer than the grab.
    // That needs a window of its own.
    if (ThisDesktop() == Desktop::X11) setAttribute(Qt::WA_NativeWindow);
}

void SnapshotPicture::SetSnapshot(Snapshot snapshot, QPoint origin, qreal ratio) {
    snapshot_ = std::move(snapshot);
    origin_ = origin;
    ratio_ = ratio > 0 ? ratio : 1.0;
    bool serverDraws = false;
    if (testAttribute(Qt::WA_NativeWindow) && snapshot_.SharedWithServer()) {
        winId();
        serverDraws = CanShowShared(*this, snapshot_);
    }
    setAttribute(Qt::WA_PaintOnScreen, serverDraws);
    update();
}

QPaintEngine* SnapshotPicture::paintEngine() const {
    return testAttribute(Qt::WA_PaintOnScreen) ? nullptr : QWidget::paintEngine();
}

QPoint SnapshotPicture::ImagePixelAt(QPointF widgetPos) const {
    // On a high-density screen a device-independent pixel holds several device pixels; the
    // position keeps its fraction, so the hot spot lands on the exact device pixel.
    return origin_ + QPoint(static_cast<int>(std::floor(widgetPos.x() * ratio_)),
                            static_cast<int>(std::floor(widgetPos.y() * ratio_)));
}

QPointF SnapshotPicture::WidgetPosition(QPoint pixel) const {
    // The middle of the device pixel, so that rounding never lands on its neighbour.
    return (QPointF(pixel - origin_) + QPointF(0.5, 0.5)) / ratio_;
}

QPoint SnapshotPicture::PixelUnderPointer(QPointF pos) const {
    const QPoint byEvent = ImagePixelAt(pos);
    if (ratio_ == 1.0) return byEvent;
    if (!testAttribute(Qt::WA_NativeWindow)) {
        // The window's own event keeps the fraction the widget's lost (a Wayland compositor
        // tells the pointer in fractions of a device-independent pixel).
        if (precise_ && std::abs(precise_->x() - pos.x()) <= 1.0 &&
            std::abs(precise_->y() - pos.y()) <= 1.0) {
            return ImagePixelAt(*precise_);
        }
        return byEvent;
    }
    // The event's position comes rounded to whole device-independent pixels, which cannot name
    // every device pixel. The X server knows the pointer's device pixel; it is taken unless the
    // pointer has plainly moved on since the event.
    const std::optional<QPoint> device = X11PointerIn(internalWinId());
    if (!device) return byEvent;
    const qreal dpr = devicePixelRatioF();
    const QPointF precise = QPointF(*device) / dpr;
    if (std::abs(precise.x() - pos.x()) > 1.0 || std::abs(precise.y() - pos.y()) > 1.0) {
        return byEvent;
    }
    return origin_ + *device;  // an X server's snapshot is in its device pixels
}

ColorValue SnapshotPicture::ColorOf(QPoint pixel) const {
    if (snapshot_.image.valid(pixel) && snapshot_.ScreenAt(pixel) >= 0) {
        return FromQColor(snapshot_.image.pixelColor(pixel));
    }
    return FromQColor(palette().color(backgroundRole()));
}

void SnapshotPicture::paintEvent(QPaintEvent* event) {
    const QColor beside = palette().color(backgroundRole());
    if (testAttribute(Qt::WA_PaintOnScreen)) {
        ShowShared(*this, snapshot_, origin_, event->region(), beside);
        return;
    }
    QPainter painter(this);
    const QImage& image = snapshot_.image;
    // The picture's pixels from the origin on; a partly covered pixel is filled too.
    const QRectF placed(-QPointF(origin_) / ratio_, QSizeF(image.size()) / ratio_);
    const QRect shown = placed.toAlignedRect() & rect();
    for (const QRect& r : event->region().subtracted(shown)) painter.fillRect(r, beside);
    if (!image.isNull()) painter.drawImage(placed, image, QRectF(image.rect()));
}

void SnapshotPicture::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(PressPosition(event->position()));
    event->accept();
}

void SnapshotPicture::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMove(event->position());
    QWidget::mouseMoveEvent(event);
}

CaptureScreen::CaptureScreen(Form2* lead, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), lead_(lead) {
    setWindowTitle(QStringLiteral("Захват цвета с экрана"));
    setAccessibleName(QStringLiteral("Захват цвета с экрана"));
    setFocusPolicy(Qt::StrongFocus);
    Picture1 = new SnapshotPicture(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAccessibleName(QStringLiteral("Снимок экрана"));
    Picture1->setCursor(CrossCursor());
    Lens = new Magnifier(*this);
}

Form2& CaptureScreen::Lead() {
    return lead_ ? *lead_ : *static_cast<Form2*>(this);
}

void CaptureScreen::ShowPart(const Snapshot& snapshot, const SnapshotScreen& part,
                             QScreen* screen) {
    // An X server's snapshot is in the screens' own device pixels; elsewhere the picture has
    // a scale of its own, the same for every screen.
    const qreal ratio = ThisDesktop() == Desktop::X11 ? screen->devicePixelRatio()
                        : part.geometry.width() > 0
                            ? qreal(part.pixels.width()) / part.geometry.width()
                            : 1.0;
    if (CannotPlaceWindows()) {
        // The compositor places the window; full screen on its screen is what it allows.
        setScreen(screen);
        // The native side may have been let go since the last capture (Form2): it must be
        // told to fill its screen again, which an unchanged state would not do.
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        // The toolkit tells the compositor the output of the window's place when it asks for
        // full screen.
        setGeometry(screen->geometry());
        Picture1->setGeometry(rect());
        Picture1->SetSnapshot(snapshot, part.pixels.topLeft(), ratio);
        showFullScreen();
    } else {
        setScreen(screen);
        setGeometry(screen->geometry());
        Picture1->setGeometry(rect());
        Picture1->SetSnapshot(snapshot, part.pixels.topLeft(), ratio);
        show();
        sway_places::FillOutput(*this, screen->geometry());
    }
    raise();
    Picture1->NotePrecise(std::nullopt);
    if (QWindow* own = windowHandle()) {
        own->removeEventFilter(this);
        own->installEventFilter(this);
    }
}

bool CaptureScreen::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == windowHandle() &&
        (type == QEvent::MouseMove || type == QEvent::MouseButtonPress)) {
        Picture1->NotePrecise(static_cast<QMouseEvent*>(event)->position() -
                              QPointF(Picture1->pos()));
    }
    return false;
}

void CaptureScreen::mousePressEvent(QMouseEvent* event) {
    // A press on the last device pixels of a high-density screen rounds to a position just
    // outside the picture and arrives here instead.
    Lead().Pick(Picture1->PixelUnderPointer(Picture1->mapFrom(this, event->position())));
    event->accept();
}

void CaptureScreen::keyPressEvent(QKeyEvent* event) {
    Lead().KeyPressed(event);
    if (!event->isAccepted()) QWidget::keyPressEvent(event);
}

void CaptureScreen::closeEvent(QCloseEvent* event) {
    // Closed from outside (a window manager's key) while showing its snapshot: the program
    // would be left with no visible window, so this counts as a cancel. The main window's own
    // unload closes the capture window from code and is not affected.
    if (event->spontaneous() && isVisible()) Lead().ClosedFromOutside();
    event->accept();
}

Form2::Form2(CaptureEnded ended) : CaptureScreen(nullptr), ended_(std::move(ended)) {
    setObjectName(QStringLiteral("Form2"));
    SetAccessibleRole(this, QAccessible::Window);
    setAccessibleDescription(
        QStringLiteral("Стрелки — сдвинуть указатель на точку, с Shift — на десять точек; "
                       "Пробел или Enter — взять цвет под указателем; Escape — отмена"));
    Attach(*this);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->geometry());
        Picture1->setGeometry(rect());
    }
}

Form2::~Form2() {
    for (const QPointer<CaptureScreen>& w : others_) delete w.data();
}

void Form2::Attach(CaptureScreen& window) {
    SnapshotPicture* picture = window.Picture1;
    if (&window == this) {
        connect(picture, &SnapshotPicture::MouseDown, this, &Form2::Picture1_MouseDown);
    } else {
        connect(picture, &SnapshotPicture::MouseDown, this,
                [this, picture](QPointF pos) { Pick(picture->ImagePixelAt(pos)); });
    }
    connect(picture, &SnapshotPicture::MouseMove, this,
            [this, picture](QPointF pos) { PointerMoved(*picture, pos); });
}

std::vector<CaptureScreen*> Form2::Windows() const {
    std::vector<CaptureScreen*> windows{const_cast<Form2*>(this)};
    for (const QPointer<CaptureScreen>& w : others_) {
        if (w) windows.push_back(w.data());
    }
    return windows;
}

void Form2::ShowSnapshot(Snapshot snapshot) {
    DropOtherScreens();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return;
    // Monitors and resolutions change while the program runs: each screen of the snapshot
    // that is still there gets its window.
    const SnapshotScreen* own = nullptr;
    for (const SnapshotScreen& part : snapshot.screens) {
        QScreen* screen = nullptr;
        for (QScreen* s : QGuiApplication::screens()) {
            if (s->name() == part.name) screen = s;
        }
        if (!screen) continue;
        if (screen == primary) {
            own = &part;
            continue;
        }
        auto* window = new CaptureScreen(this);
        Attach(*window);
        window->ShowPart(snapshot, part, screen);
        others_.emplace_back(window);
    }
    SnapshotScreen whole{primary->name(), primary->geometry(),
                         QRect(QPoint(0, 0), snapshot.image.size())};
    ShowPart(snapshot, own ? *own : whole, primary);
    activateWindow();  // Escape must reach the window
    warpedTo_ = {-1, -1};
    FollowPointer();
    setFocus(Qt::ActiveWindowFocusReason);
}

void Form2::FollowPointer() {
    const QPoint global = QCursor::pos();
    for (CaptureScreen* w : Windows()) {
        const QPoint local = w->Picture1->mapFromGlobal(global);
        if (w->geometry().contains(global) && w->Picture1->rect().contains(local)) {
            return Follow(w->Picture1->PixelUnderPointer(local));
        }
    }
    Follow(Picture1->ImagePixelAt(Picture1->mapFromGlobal(global)));
}

void Form2::PointerMoved(const SnapshotPicture& picture, QPointF pos) {
    // The pointer arriving where the keys sent it keeps the keys' exact pixel.
    if (&picture == Picture1 && pos.toPoint() == warpedTo_) return;
    warpedTo_ = {-1, -1};
    Follow(picture.PixelUnderPointer(pos));
}

void Form2::Follow(QPoint pixel) {
    hotSpot_ = pixel;
    // The lens of the screen that shows the pixel, none elsewhere.
    CaptureScreen* showing = nullptr;
    for (CaptureScreen* w : Windows()) {
        const SnapshotPicture& p = *w->Picture1;
        const QRect shown(p.Origin(), (QSizeF(p.size()) * p.Ratio()).toSize());
        if (!showing && shown.contains(pixel)) showing = w;
    }
    if (!showing) showing = this;
    for (CaptureScreen* w : Windows()) {
        if (w == showing) {
            w->Lens->ShowAt(pixel);
        } else {
            w->Lens->hide();
        }
    }
}

void Form2::MoveTo(QPoint pixel) {
    const Snapshot& shot = Picture1->Shot();
    const QRect all = shot.image.rect();
    if (all.isEmpty()) return;
    pixel = QPoint(std::clamp(pixel.x(), all.left(), all.right()),
                   std::clamp(pixel.y(), all.top(), all.bottom()));
    // Between screens of different sizes lie pixels no screen shows: stay on the screen.
    if (shot.ScreenAt(pixel) < 0) {
        const int from = shot.ScreenAt(hotSpot_);
        if (from < 0) return;
        const QRect screen = shot.screens[from].pixels;
        pixel = QPoint(std::clamp(pixel.x(), screen.left(), screen.right()),
                       std::clamp(pixel.y(), screen.top(), screen.bottom()));
    }
    Follow(pixel);
    for (CaptureScreen* w : Windows()) {
        if (!w->Lens->isVisible()) continue;
        SnapshotPicture& picture = *w->Picture1;
        const QPointF at = picture.WidgetPosition(pixel);
        if (picture.testAttribute(Qt::WA_NativeWindow)) {
            // The device pixel itself: a device-independent position cannot name every one.
            const qreal dpr = picture.devicePixelRatioF();
            const QPoint device(static_cast<int>(std::floor(at.x() * dpr)),
                                static_cast<int>(std::floor(at.y() * dpr)));
            if (X11WarpPointer(picture.internalWinId(), device)) return;
        }
        if (w == this) {
            warpedTo_ =
                QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
        }
        QCursor::setPos(picture.mapToGlobal(
            QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())))));
        return;
    }
}

int Form2::PixelsPerDevicePixel() const {
    // A portal's snapshot may be larger than a screen shows it (one picture of every screen at
    // the largest scale): a key moves one of the screen's own device pixels.
    for (CaptureScreen* w : Windows()) {
        if (!w->Lens->isVisible()) continue;
        const qreal perDevice = w->Picture1->Ratio() / w->Picture1->devicePixelRatioF();
        return std::max(1, static_cast<int>(std::lround(perDevice)));
    }
    return 1;
}

void Form2::KeyPressed(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return Cancel();
    }
    if (IsPickKey(*event)) {
        event->accept();
        if (!event->isAutoRepeat()) Pick(hotSpot_);
        return;
    }
    const QPoint step = ArrowStep(*event);
    if (step.isNull()) return event->ignore();
    event->accept();
    MoveTo(hotSpot_ + step * PixelsPerDevicePixel());
    Say(PlaceWords(hotSpot_, Picture1->ColorOf(hotSpot_)));
}

void Form2::Picture1_MouseDown(QPointF pos) {
    Pick(Picture1->ImagePixelAt(pos));
}

void Form2::Pick(QPoint pixel) {
    CapturedColor = Picture1->ColorOf(pixel);
    Leave(CapturedColor);
}

void Form2::Cancel() {
    Leave(NoCapture{});
}

void Form2::Leave(const CaptureOutcome& outcome) {
    // Whoever asked is answered while the windows are still up: the main window is back before
    // they go, so the program never stands without a window on screen.
    QPointer<Form2> self(this);
    const std::function<void()> dismiss = [self] {
        if (self) self->Dismiss();
    };
    if (ended_) {
        ended_(outcome, dismiss);
    } else {
        dismiss();
    }
}

void Form2::Dismiss() {
    if (isVisible()) hide();
    DropOtherScreens();
    ReleaseSurface();
}

void Form2::ClosedFromOutside() {
    Leave(NoCapture{});
}

void Form2::DropOtherScreens() {
    // Often called from inside one of their own handlers (a press, Escape): deleted later.
    for (const QPointer<CaptureScreen>& w : others_) {
        if (!w) continue;
        w->hide();
        w->deleteLater();
    }
    others_.clear();
}

void Form2::ReleaseSurface() {
    // A hidden window keeps the screen-sized image it painted the snapshot into: a second full
    // copy beside the snapshot the clipboard shares. The window system's side goes with it and
    // comes back at the next show. Later, once the event that hid the window is done with it.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) destroy();
    });
}

#include "ScreenSnapshot.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

QImage GrabWholeScreen() {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return {};
    const QList<QScreen*> screens = primary->virtualSiblings();
    if (screens.size() == 1) return primary->grabWindow(0).toImage();

    // Several monitors: each is grabbed on its own and put where it lies on the desktop.
    const QRect desktop = primary->virtualGeometry();
    const qreal ratio = primary->devicePixelRatio();
    QImage canvas(desktop.size() * ratio, QImage::Format_RGB32);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::black);
    bool grabbed = false;
    {
        QPainter painter(&canvas);
        for (QScreen* screen : screens) {
            const QPixmap shot = screen->grabWindow(0);
            if (shot.isNull()) continue;
            painter.drawPixmap(screen->geometry().topLeft() - desktop.topLeft(), shot);
            grabbed = true;
        }
    }
    return grabbed ? canvas : QImage();
}

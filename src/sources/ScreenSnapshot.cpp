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
    QList<MonitorPicture> monitors;
    for (QScreen* screen : screens)
        monitors.append({screen->geometry(), screen->grabWindow(0).toImage()});
    return ComposeDesktop(primary->virtualGeometry(), primary->devicePixelRatio(), monitors);
}

QImage ComposeDesktop(QRect desktop, qreal ratio, const QList<MonitorPicture>& monitors) {
    QImage canvas((QSizeF(desktop.size()) * ratio).toSize(), QImage::Format_RGB32);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::black);
    bool any = false;
    QPainter painter(&canvas);
    for (const MonitorPicture& monitor : monitors) {
        if (monitor.picture.isNull()) continue;
        const QRect place = monitor.geometry.translated(-desktop.topLeft());
        painter.setClipRect(place);  // a picture never spills onto a neighbour
        painter.drawImage(place.topLeft(), monitor.picture);
        any = true;
    }
    painter.end();
    return any ? canvas : QImage();
}

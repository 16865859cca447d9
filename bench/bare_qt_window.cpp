// The smallest Qt Widgets program that shows a window: what any Qt program pays to start.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(364, 230);
    window.show();
    return QApplication::exec();
}

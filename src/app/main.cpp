#include <malloc.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QList>
#include <QScreen>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "CommandLine.h"
#include "CommandLinePick.h"
#include "EarlyFontConfig.h"
#include "Form1.h"
#include "ImageFormats.h"
#include "ProgramStyle.h"
#include "SessionBus.h"

namespace {

QtMessageHandler toolkitHandler = nullptr;

// What the toolkit says while it opens the display; passed on once the display is open.
struct HeldMessage {
    QtMsgType type;
    QString message;
};
QList<HeldMessage> heldMessages;

// Which display the program tried to open, for the one message a user gets when it cannot.
QByteArray DisplayName() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (platform.startsWith("wayland") && !wayland.isEmpty()) return wayland;
    return qgetenv("DISPLAY");
}

// Whether the toolkit's messages so far say that the display itself could not be opened.
bool DisplayRefused() {
    for (const HeldMessage& held : std::as_const(heldMessages)) {
        if (held.message.contains(QLatin1String("could not connect to display")) ||
            held.message.contains(QLatin1String("Failed to create wl_display"))) {
            return true;
        }
    }
    return false;
}

// Until the application object stands, a fatal message means the toolkit could not start. When
// the display could not be opened, which is by far the likeliest, the toolkit would abort with
// advice to reinstall after warnings about its plug-ins, so the program says in one sentence
// what happened. Any other cause (a missing plug-in or library) is named by the warnings held so
// far: they are printed, then the toolkit's own message. Either way the program ends with
// status 1.
void NoDisplayHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        heldMessages.append({type, message});
        return;
    }
    if (!DisplayRefused()) {
        for (const HeldMessage& held : std::as_const(heldMessages))
            std::fprintf(stderr, "%s\n", held.message.toLocal8Bit().constData());
        std::fprintf(stderr, "Пигмик: %s\n", message.toLocal8Bit().constData());
        std::_Exit(1);
    }
    const QByteArray display = DisplayName();
    if (display.isEmpty()) {
        std::fputs("Пигмик: не удалось открыть дисплей: переменная DISPLAY не задана.\n", stderr);
    } else {
        std::fprintf(stderr, "Пигмик: не удалось открыть дисплей «%s».\n", display.constData());
    }
    std::_Exit(1);
}

// --help and --version: a text on standard output, and a failure to write it is one too.
int Answer(const char* text) {
    std::fputs(text, stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fputs("Пигмик: не удалось вывести текст.\n", stderr);
    return 1;
}

// The program draws in at least 15 bits a pixel; on a display of fewer (8-bit colour maps) the
// toolkit draws nothing and fails later, so the program ends at once and says why.
bool DisplayTooPoor() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->depth() >= 15) return false;
    std::fprintf(stderr,
                 "Пигмик: дисплей «%s» показывает %d бит цвета на точку, а программе нужно не "
                 "меньше 15.\n",
                 DisplayName().constData(), screen->depth());
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    const CommandLine line = ReadCommandLine(argc, argv);
    switch (line.action) {
        case CommandLine::Action::Help:
            return Answer(UsageText());
        case CommandLine::Action::Version:
            return Answer(VersionText());
        case CommandLine::Action::Refuse:
            std::fprintf(stderr, "%s\n", line.complaint.c_str());
            return kBadCommandLine;
        case CommandLine::Action::Pick:
            if (line.copy) SplitForClipboard();
            break;
        case CommandLine::Action::Run:
            break;
    }

    // One heap for every thread. Left to itself, the fontconfig thread's first allocation opens
    // a heap of its own, about 0.1 MB more at the peak of start-up. The later workers (the PNG
    // encoder, the portal file's reader, D-Bus) make no measurable difference either way: what
    // they allocate in bulk is pictures, mapped on their own whatever the heap.
    mallopt(M_ARENA_MAX, 1);
    EarlyFontConfig fontConfig;
    toolkitHandler = qInstallMessageHandler(NoDisplayHandler);
    GuardAgainstSilentSessionBus(1500);
    // The arguments are the program's own, all read above: none is left for the toolkit.
    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    FinishSessionBusGuard();
    qInstallMessageHandler(toolkitHandler);
    for (const HeldMessage& held : std::as_const(heldMessages))
        toolkitHandler(held.type, QMessageLogContext(), held.message);
    heldMessages.clear();
    if (DisplayTooPoor()) return 1;
    // The program ends with its main window and only then. Left to the toolkit, closing the font
    // chooser while the main window is hidden for a capture would end it, and an open chooser
    // would keep it running after the main window had closed.
    QApplication::setQuitOnLastWindowClosed(false);
    UseProgramStyle();
    // Every text of the program is Russian, so the toolkit's own texts (the fields' edit menus)
    // are too, whatever the desktop's language. Without the translation they stay English.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&toolkitTexts);
    }
    LoadImageFormatPlugins();
    fontConfig.Join();
    if (line.action == CommandLine::Action::Pick) return PickFromScreen(line);
    Form1 form1;
    QObject::connect(&form1, &Form1::Unloaded, &app, &QCoreApplication::quit);
    form1.ShowCentred();
    return QApplication::exec();
}

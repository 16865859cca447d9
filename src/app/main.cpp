#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "EarlyFontConfig.h"
#include "Form1.h"
#include "ImageFormats.h"
#include "ProgramStyle.h"

int main(int argc, char* argv[]) {
    EarlyFontConfig fontConfig;
    QApplication app(argc, argv);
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
    Form1 form1;
    form1.ShowCentred();
    return QApplication::exec();
}

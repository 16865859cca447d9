#include <QApplication>

#include "Form1.h"
#include "ProgramStyle.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    UseProgramStyle();
    Form1 form1;
    form1.ShowCentred();
    return QApplication::exec();
}

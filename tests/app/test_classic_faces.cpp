// The faces the windows draw with, under three fontconfig settings: the system's own, a user's
// aliases for the classic names, and real faces by those names. fontconfig reads its settings
// once per process, so each setting runs in a child process of this test, which builds the
// windows and prints the face every font in question came out as.
#include <QApplication>
#include <QFontInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <cstdio>

#include "Controls.h"
#include "Form1.h"
#include "Form3.h"
#include "about.h"

namespace {

// What the child prints: one "what=face" line per font.
int PrintFaces(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Form1 form1;
    const struct {
        const char* what;
        const QWidget* widget;
    } fonts[] = {
        {"window", &form1},
        {"value", form1.Text2[0]},
        {"name", form1.Text2[2]},
        {"level", form1.Text1[0]},
        {"plus", form1.Check1},
        {"sample", form1.Preview().Text1},
        {"about", &form1.AboutWindow()},
    };
    for (const auto& f : fonts) {
        std::printf("%s=%s\n", f.what, qPrintable(QFontInfo(f.widget->font()).family()));
    }
    // The sample keeps the classic name: it is what the font chooser shows.
    std::printf("sample name=%s\n", qPrintable(form1.Preview().Text1FontName()));
    return 0;
}

}  // namespace

class TestClassicFaces : public QObject {
    Q_OBJECT
  private slots:
    void faces_data();
    void faces();
};

void TestClassicFaces::faces_data() {
    QTest::addColumn<QString>("config");
    QTest::addColumn<QStringList>("expected");

    // Liberation's metric twins stand in for "Courier New" and "Times New Roman"; the windows'
    // own font lists Liberation Sans after "MS Sans Serif", while the sample, which names no
    // second face, gets what fontconfig puts first for "MS Sans Serif".
    QTest::newRow("system fonts") << QString()
                                  << QStringList{
                                         "window=Liberation Sans", "value=Liberation Mono",
                                         "name=Liberation Sans",   "level=Liberation Serif",
                                         "plus=Liberation Serif",  "sample=DejaVu Sans",
                                         "about=Liberation Sans",  "sample name=MS Sans Serif"};
    // A user's aliases (tests/fonts/alias.conf) decide every face asked for by a classic name
    // alone; the windows' own font still prefers Liberation Sans to an alias.
    QTest::newRow("user aliases") << QStringLiteral("alias.conf")
                                  << QStringList{
                                         "window=Liberation Sans", "value=DejaVu Sans Mono",
                                         "name=Liberation Sans",   "level=DejaVu Sans",
                                         "plus=DejaVu Sans",       "sample=DejaVu Serif",
                                         "about=Liberation Sans",  "sample name=MS Sans Serif"};
    // Real faces by the classic names (tests/fonts/renamed.conf.in) are used themselves.
    QTest::newRow("real classic faces")
        << QStringLiteral("renamed.conf.in")
        << QStringList{"window=MS Sans Serif",  "value=Courier New",        "name=MS Sans Serif",
                       "level=Times New Roman", "plus=Times New Roman",     "sample=MS Sans Serif",
                       "about=MS Sans Serif",   "sample name=MS Sans Serif"};
}

void TestClassicFaces::faces() {
    QFETCH(QString, config);
    QFETCH(QStringList, expected);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("FONTCONFIG_FILE"));
    if (!config.isEmpty()) {
        QFile source(QStringLiteral(FONT_CONFIGS "/") + config);
        QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(source.fileName()));
        QByteArray text = source.readAll();
        text.replace("@CACHE@", QFile::encodeName(work.filePath(QStringLiteral("cache"))));
        QFile written(work.filePath(QStringLiteral("fonts.conf")));
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(text);
        written.close();
        env.insert(QStringLiteral("FONTCONFIG_FILE"), written.fileName());
    }

    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--print-faces")});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList got =
        QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(got, expected);
}

int main(int argc, char* argv[]) {
    if (argc > 1 && qstrcmp(argv[argc - 1], "--print-faces") == 0) return PrintFaces(argc, argv);
    QApplication app(argc, argv);
    TestClassicFaces test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_classic_faces.moc"

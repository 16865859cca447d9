// The program carries on when a platform service fails: its colour stays as it was and nothing
// the user typed is lost.
//
// The other services are tried where their subsystem is tested: the screen grab that gives no
// picture (sources/test_capture), no program to open addresses with (about/test_about), a font
// that cannot be made (preview/test_font_selection), positions beyond the 16-bit twips
// (preview/test_form3, preview/test_preview_geometry), screens of other device-pixel ratios
// (sources/test_scaled_pictures, sources/test_capture, and the event storm at ratio 2).
#include <QClipboard>
#include <QTimer>

#include "Clipboard.h"
#include "ValueFields.h"
#include "WidgetTest.h"

namespace {

constexpr ColorValue kCoral = 5275647;
const QStringList kCoralValues{"5275647", "FF7F50", "coral", "коралл"};
const QColor kWhite(0xFF, 0xFF, 0xFF);

// A clipboard that takes texts only while `takes` says so.
class UnwillingClipboard : public Clipboard {
  public:
    bool PutText(const QString& text) override {
        offered << text;
        return takes;
    }
    bool takes = false;
    QStringList offered;
};

QColor Back(const TextField* field) {
    return field->palette().color(QPalette::Base);
}

// Types any character, Cyrillic and control characters included, one key event each.
void TypeCharacters(TextField* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, c, {});
}

}  // namespace

class PlatformFailuresTest : public QObject {
    Q_OBJECT

    struct Shown {
        Form1 f;
        UnwillingClipboard clipboard;
        Shown() {
            f.Values().SetClipboard(clipboard);
            f.show();
        }
    };

  private slots:
    // "Ok" would tell the user the text is on the clipboard. When the clipboard does not take
    // it, the field keeps what it shows, typed text included, and nothing else changes.
    void aCopyTheClipboardDoesNotTakeIsNoOk_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("decimal, typed without Enter") << 0 << "123";
        QTest::newRow("hexadecimal, typed without Enter") << 1 << "Жж1";
        QTest::newRow("hexadecimal") << 1 << "";
        QTest::newRow("web name") << 2 << "";
        QTest::newRow("Russian name") << 3 << "";
    }

    void aCopyTheClipboardDoesNotTakeIsNoOk() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        Shown w;
        TextField* t = w.f.Text2[field];
        if (!typed.isEmpty()) TypeCharacters(t, typed);
        const QString shown = t->text();
        QTest::mouseDClick(t, Qt::LeftButton);
        QCOMPARE(w.clipboard.offered, QStringList{shown});
        QCOMPARE(t->text(), shown);
        QCOMPARE(Back(t), kWhite);
        QVERIFY(!w.f.Timer2->isActive());
        QCOMPARE(w.f.ShownColor, kCoral);
        QCOMPARE(LevelTexts(w.f), (QStringList{"255", "127", "80", "0"}));
        QStringList values = kCoralValues;
        values[field] = shown;
        QCOMPARE(ValueTexts(w.f), values);

        // Once the clipboard takes texts again, the copy works as ever.
        w.clipboard.takes = true;
        QTest::mouseDClick(t, Qt::LeftButton);
        QCOMPARE(w.clipboard.offered.last(), shown);
        QCOMPARE(t->text(), QStringLiteral("Ok"));
        QVERIFY(w.f.Timer2->isActive());
        w.f.Values().Timer2_Timer();
        QCOMPARE(t->text(), shown);
        // And what was typed is still there to enter.
        if (field == 0) {
            QTest::keyClick(t, Qt::Key_Return);
            QCOMPARE(w.f.ShownColor, 123);
        }
    }

    // Another field's flash ends all the same; a refused copy on the flashing field itself
    // leaves its flash running.
    void aRefusedCopyDuringAFlash() {
        Shown w;
        w.clipboard.takes = true;
        QTest::mouseDClick(w.f.Text2[0], Qt::LeftButton);
        QCOMPARE(w.f.Text2[0]->text(), QStringLiteral("Ok"));
        w.clipboard.takes = false;
        QTest::mouseDClick(w.f.Text2[0], Qt::LeftButton);
        QCOMPARE(w.clipboard.offered, (QStringList{"5275647", "5275647"}));
        QCOMPARE(w.f.Text2[0]->text(), QStringLiteral("Ok"));
        QVERIFY(w.f.Timer2->isActive());
        QTest::mouseDClick(w.f.Text2[2], Qt::LeftButton);
        QVERIFY(!w.f.Timer2->isActive());
        QCOMPARE(ValueTexts(w.f), kCoralValues);
        for (const TextField* t : w.f.Text2) QCOMPARE(Back(t), kWhite);
        QCOMPARE(w.f.ShownColor, kCoral);
    }

    // The desktop's clipboard says it took a text only when it holds it.
    void theSystemClipboardTellsWhetherItTookTheText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("decimal") << "5275647";
        QTest::newRow("Russian") << "коралл";
        QTest::newRow("empty") << "";
    }

    void theSystemClipboardTellsWhetherItTookTheText() {
        QFETCH(QString, text);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QVERIFY(SystemClipboard().PutText(text));
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }
};

PIGMIK_WIDGET_TEST_MAIN(PlatformFailuresTest)
#include "test_platform_failures.moc"

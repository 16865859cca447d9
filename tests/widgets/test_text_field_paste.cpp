// TextField pastes and offers its edit menu as the toolkit's own line edit does, while asking the
// clipboard only once (what that saves is tested against a hung clipboard owner end to end).
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include "WidgetTest.h"

namespace {

// A maxLength of 0 is replaced in Pair by the TextField's own default, and both fields then get
// that value.
struct Field {
    QString text;
    int selectFrom, selectLength;  // selectLength 0: the caret at selectFrom
    int maxLength;
    bool readOnly;
};

// The maximum length is set before the text, so both fields cut the text alike. The selection or
// caret is set after the text, because setText moves the caret to the end.
template <typename Edit>
void Prepare(Edit& edit, const Field& f) {
    edit.setMaxLength(f.maxLength);
    edit.setText(f.text);
    edit.setReadOnly(f.readOnly);
    if (f.selectLength > 0) {
        edit.setSelection(f.selectFrom, f.selectLength);
    } else {
        edit.setCursorPosition(f.selectFrom);
    }
}

QString Describe(const QLineEdit& e) {
    return QStringLiteral("\"%1\" caret %2 selected \"%3\"")
        .arg(e.text())
        .arg(e.cursorPosition())
        .arg(e.selectedText());
}

// The actions of the menu a field opens on a right click, with their texts and states.
QStringList MenuOf(QLineEdit& edit) {
    QStringList seen;
    bool read = false;
    // The toolkit's menu pops up and returns at once, ours waits in its own loop: the menu is
    // read from the event loop either way.
    QTimer::singleShot(0, [&seen, &read] {
        read = true;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (const QAction* a : menu->actions()) {
            seen << (a->isSeparator() ? QStringLiteral("--")
                                      : QStringLiteral("%1 %2 %3")
                                            .arg(a->objectName(), a->text())
                                            .arg(a->isEnabled()));
        }
        // Closing the menu ends a menu that waits in its own loop, so sendEvent can return.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&edit, &event);
    if (!QTest::qWaitFor([&read] { return read; })) seen << QStringLiteral("no menu");
    return seen;
}

}  // namespace

Q_DECLARE_METATYPE(Field)

class TextFieldPasteTest : public QObject {
    Q_OBJECT

    // Our field and the toolkit's, side by side in the same state, the clipboard holding a text.
    struct Pair {
        QWidget window;
        TextField ours{&window};
        QLineEdit theirs{&window};
        // An empty clipboard text leaves the clipboard as init cleared it. Both fields are
        // prepared the same way before the window is shown.
        Pair(const QString& clipboard, Field field) {
            if (!clipboard.isEmpty()) QGuiApplication::clipboard()->setText(clipboard);
            if (field.maxLength == 0) field.maxLength = ours.maxLength();
            Prepare(ours, field);
            Prepare(theirs, field);
            window.show();
        }
    };

  private slots:
    void init() { QGuiApplication::clipboard()->clear(); }

    void pastesLikeALineEdit_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<Field>("field");
        QTest::newRow("into the middle") << "AB" << Field{"1234", 2, 0, 8, false};
        QTest::newRow("over a selection") << "77" << Field{"123456", 1, 3, 8, false};
        // Only two of the six characters fit under the limit of 6, so the paste shows how each
        // field cuts it.
        QTest::newRow("cut to the room left") << "ABCDEF" << Field{"1234", 4, 0, 6, false};
        QTest::newRow("empty clipboard, selection") << "" << Field{"123456", 0, 2, 8, false};
        QTest::newRow("empty clipboard, caret") << "" << Field{"123456", 3, 0, 8, false};
        QTest::newRow("read-only") << "AB" << Field{"coral", 1, 0, 0, true};
    }
    // Each field pastes with Ctrl+V while it has focus. The undo afterwards checks that both
    // recorded the paste as the same single step.
    void pastesLikeALineEdit() {
        QFETCH(QString, clipboard);
        QFETCH(Field, field);
        Pair p(clipboard, field);
        for (QLineEdit* edit : {static_cast<QLineEdit*>(&p.ours), &p.theirs}) {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(Describe(p.ours), Describe(p.theirs));
        p.ours.undo();
        p.theirs.undo();
        QCOMPARE(Describe(p.ours), Describe(p.theirs));
    }

    void offersTheLineEditsMenu_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<Field>("field");
        QTest::newRow("fresh, empty clipboard") << "" << Field{"5275647", 7, 0, 8, false};
        QTest::newRow("selection, text to paste") << "FF" << Field{"FF7F50", 0, 2, 6, false};
        QTest::newRow("all selected") << "1" << Field{"FF7F50", 0, 6, 6, false};
        QTest::newRow("empty field") << "1" << Field{"", 0, 0, 6, false};
        QTest::newRow("read-only") << "x" << Field{"coral", 0, 2, 0, true};
    }
    void offersTheLineEditsMenu() {
        QFETCH(QString, clipboard);
        QFETCH(Field, field);
        Pair p(clipboard, field);
        QCOMPARE(MenuOf(p.ours), MenuOf(p.theirs));
    }

    void theMenusPasteGoesIn() {
        QGuiApplication::clipboard()->setText(QStringLiteral("80"));
        QWidget window;
        TextField field(&window);
        field.setText(QStringLiteral("FF7F"));
        window.show();
        // Triggers each action whose text starts with "&Paste" from inside the menu's loop, then
        // closes the menu. After setText the caret is at the end, so "80" is appended, giving
        // "FF7F80".
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* a : menu->actions()) {
                if (a->text().startsWith(QLatin1String("&Paste"))) a->trigger();
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                field.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&field, &event);
        QCOMPARE(field.text(), QStringLiteral("FF7F80"));
    }
};

PIGMIK_WIDGET_TEST_MAIN(TextFieldPasteTest)
#include "test_text_field_paste.moc"

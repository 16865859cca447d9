// TextField::SetText leaves a field exactly as QLineEdit::setText does (text, caret, selection,
// undo history, modified flag), including the writes it skips because they would change
// nothing, and never raises a change signal.
#include <QLineEdit>
#include <QSignalSpy>
#include <functional>

#include "WidgetTest.h"

namespace {

// Everything the comparison covers. The defaulted == compares the members one by one.
struct State {
    QString text;
    int cursor;
    bool selected, undo, redo, modified;
    bool operator==(const State&) const = default;
};

State StateOf(const QLineEdit& e) {
    return {e.text(),
            e.cursorPosition(),
            e.hasSelectedText(),
            e.isUndoAvailable(),
            e.isRedoAvailable(),
            e.isModified()};
}

// Found by QCOMPARE through the argument's namespace, for the failure message.
char* toString(const State& s) {
    // qstrdup is used because QTest frees the returned string with delete[].
    return qstrdup(qPrintable(QStringLiteral("\"%1\" caret %2 selected %3 undo %4 redo %5 "
                                             "modified %6")
                                  .arg(s.text)
                                  .arg(s.cursor)
                                  .arg(s.selected)
                                  .arg(s.undo)
                                  .arg(s.redo)
                                  .arg(s.modified)));
}

using Preparation = std::function<void(QLineEdit&)>;

}  // namespace

// Registered so that a std::function can be a column of test data.
Q_DECLARE_METATYPE(Preparation)

class TextFieldTest : public QObject {
    Q_OBJECT

  private slots:
    // Every row starts from "coral". The rows writing "coral" again cover the writes that change
    // nothing, with caret, selection, undo history, modified flag, focus and read-only set up in
    // different ways.
    void writesLikeSetText_data() {
        QTest::addColumn<Preparation>("prepare");
        QTest::addColumn<QString>("written");
        const Preparation untouched = [](QLineEdit&) {};
        QTest::newRow("same text") << untouched << QStringLiteral("coral");
        QTest::newRow("new text") << untouched << QStringLiteral("tomato");
        QTest::newRow("empty to empty")
            << Preparation([](QLineEdit& e) { e.setText({}); }) << QString();
        QTest::newRow("caret at the start")
            << Preparation([](QLineEdit& e) { e.setCursorPosition(0); }) << QStringLiteral("coral");
        QTest::newRow("end selected")
            << Preparation([](QLineEdit& e) { e.setSelection(2, 3); }) << QStringLiteral("coral");
        // The text ends up as before, but the field now has undo history and is marked modified.
        QTest::newRow("typed back the same text") << Preparation([](QLineEdit& e) {
            e.end(false);
            e.backspace();
            e.insert(QStringLiteral("l"));
        }) << QStringLiteral("coral");
        QTest::newRow("typed back, marked unmodified") << Preparation([](QLineEdit& e) {
            e.end(false);
            e.backspace();
            e.insert(QStringLiteral("l"));
            e.setModified(false);
        }) << QStringLiteral("coral");
        QTest::newRow("typing undone") << Preparation([](QLineEdit& e) {
            e.end(false);
            e.insert(QStringLiteral("x"));
            e.undo();
        }) << QStringLiteral("coral");
        QTest::newRow("marked modified")
            << Preparation([](QLineEdit& e) { e.setModified(true); }) << QStringLiteral("coral");
        QTest::newRow("focused") << Preparation([](QLineEdit& e) {
            e.setFocus();
            QVERIFY(e.hasFocus());
        }) << QStringLiteral("coral");
        QTest::newRow("read-only, all selected") << Preparation([](QLineEdit& e) {
            e.setReadOnly(true);
            e.selectAll();
        }) << QStringLiteral("coral");
    }

    // The plain QLineEdit goes first to record the expected state, then the TextField goes through
    // the same preparation and write. Only the field's state after SetText is compared, not the
    // steps in between.
    void writesLikeSetText() {
        QFETCH(Preparation, prepare);
        QFETCH(QString, written);
        QWidget window;
        auto* field = new TextField(&window);
        auto* plain = new QLineEdit(&window);
        plain->move(0, 40);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.focusWidget()->clearFocus();  // the window gave it to the first field

        // Each in turn, as the focus can be in only one of them.
        plain->setText(QStringLiteral("coral"));
        prepare(*plain);
        plain->setText(written);
        const State expected = StateOf(*plain);
        // Focus leaves plain so that the "focused" row can give it to field, since only one of the
        // two can hold it.
        plain->clearFocus();

        field->setText(QStringLiteral("coral"));
        prepare(*field);
        // The spies are made after the preparation, so they count only what SetText itself emits.
        QSignalSpy changed(field, &QLineEdit::textChanged);
        QSignalSpy moved(field, &QLineEdit::cursorPositionChanged);
        field->SetText(written);
        QCOMPARE(StateOf(*field), expected);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(moved.count(), 0);
    }
};

PIGMIK_WIDGET_TEST_MAIN(TextFieldTest)
#include "test_text_field.moc"

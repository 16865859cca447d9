// What a screen reader and a keyboard user get from the main window and the About window, read
// through the same QAccessible interfaces that Qt's bridge hands to the desktop.
#include <QAccessible>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include "AboutLinks.h"
#include "AuthorDetails.h"
#include "Form2.h"
#include "StandIns.h"
#include "ValueFields.h"
#include "WidgetTest.h"
#include "about.h"

namespace {

// The integer keeps red in its lowest byte: 5275647 is 0x507FFF, which is red 255, green 127 and
// blue 80, shown in the value fields as "FF7F50" and "coral".
constexpr ColorValue kCoral = 5275647;

// Asks Qt for the same accessible interface that the desktop bridge uses, so each check reads what
// an assistive tool would read.
QAccessibleInterface* Face(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Only widgets that expose a value, such as the sliders here, have this side. A null result means
// the widget has none.
QAccessibleValueInterface* Value(QObject* object) {
    return Face(object)->valueInterface();
}

// findChild searches only descendants, so the window's own name is tested first. Without that, the
// "Form1" row would find nothing.
QWidget* Named(QWidget& window, const QString& name) {
    if (window.objectName() == name) return &window;
    return window.findChild<QWidget*>(name);
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    UrlCatcher catcher_;

  private slots:
    // QtTest runs init before every test function, so each test sees only the addresses opened
    // during its own run.
    void init() { catcher_.opened.clear(); }

    void rolesAndNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("caption");  // leads the accessible name
        // The role is stored as an int to fit the data column. Captions are read as UTF-8 so the
        // Russian text survives.
        const auto row = [](const char* name, QAccessible::Role role, const char* caption) {
            QTest::newRow(name) << QString::fromLatin1(name) << static_cast<int>(role)
                                << QString::fromUtf8(caption);
        };
        row("Form1", QAccessible::Window, "Пигмик");
        row("Option4", QAccessible::RadioButton, "цветовой");
        row("Option5", QAccessible::RadioButton, "текстовый");
        row("Option6", QAccessible::RadioButton, "палитра");
        // An empty caption lets startsWith pass on any name, so rows like this one rest on the
        // non-empty name check below.
        row("Picture3", QAccessible::Table, "");
        row("Slider1(0)", QAccessible::Slider, "");
        row("Slider1(3)", QAccessible::Slider, "");
        row("Option1", QAccessible::RadioButton, "Текст");
        row("Option2", QAccessible::RadioButton, "Фон");
        row("Check1", QAccessible::Button, "+");
        row("Command1", QAccessible::Button, "Шрифт");
        row("Command3", QAccessible::Button, "Помощь");
        row("Command4", QAccessible::Button, "Захват");
        row("Label141", QAccessible::Link, "Пигмик ver. 5.1");
        row("Text2(1)", QAccessible::EditableText, "");
    }
    void rolesAndNames() {
        QFETCH(QString, name);
        QFETCH(int, role);
        QFETCH(QString, caption);
        Form1 f;
        QWidget* widget = Named(f, name);
        QVERIFY(widget);
        QAccessibleInterface* face = Face(widget);
        QVERIFY(face);
        QCOMPARE(static_cast<int>(face->role()), role);
        // The caption is a case-insensitive prefix, so "Пигмик ver. 5.1" must begin the link's
        // name and more text may follow.
        QVERIFY2(face->text(QAccessible::Name).startsWith(caption, Qt::CaseInsensitive),
                 qPrintable(face->text(QAccessible::Name)));
        // The name is trimmed, so a name made only of blanks counts as empty.
        QVERIFY(!face->text(QAccessible::Name).trimmed().isEmpty());
        // A tooltip of blanks says nothing; a description stands in.
        QVERIFY2(!face->text(QAccessible::Description).trimmed().isEmpty(), qPrintable(name));
    }

    void toggles() {
        Form1 f;
        // "Текст" and "Фон" as an exclusive pair, "+" as a toggle: checkable, its state told.
        for (QPushButton* b : {f.Option1, f.Option2, f.Check1}) {
            QVERIFY(Face(b)->state().checkable);
            QCOMPARE(Face(b)->state().checked, b->isChecked());
        }
        // The background target starts selected, as opensOnCoral also expects.
        QVERIFY(Face(f.Option2)->state().checked);
        // Check1 starts unchecked, so one toggle action must leave both the widget and its
        // accessible state checked.
        Face(f.Check1)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(f.Check1->isChecked());
        QVERIFY(Face(f.Check1)->state().checked);
    }

    void windowsTitles() {
        Form1 f;
        QCOMPARE(f.Preview().windowTitle(), QStringLiteral("Образец текста"));
        QCOMPARE(static_cast<int>(Face(&f.Preview())->role()),
                 static_cast<int>(QAccessible::Window));
        QCOMPARE(f.CaptureWindow().windowTitle(), QStringLiteral("Захват цвета с экрана"));
        // The capture window must name the Escape key in its description, so a reader can learn
        // how to leave it.
        QVERIFY(Face(&f.CaptureWindow())->text(QAccessible::Description).contains("Escape"));
        // The grip resizes; it is not offered as text to edit.
        QAccessibleInterface* grip = Face(f.Preview().Text2);
        // The preview's Text2 reports the Grip role, and the two checks after it confirm it offers
        // no text of any kind.
        QCOMPARE(static_cast<int>(grip->role()), static_cast<int>(QAccessible::Grip));
        QVERIFY(!grip->editableTextInterface());
        QVERIFY(!grip->textInterface());
    }

    // The sliders read as the level the user means; a move from the reader is a user's move.
    void sliderValues_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("level");  // on coral, with the brightness slider at -40
        // The expected values are levels, not raw positions: the brightness slider set to -40
        // reads 40, and the component levels are those of coral.
        QTest::newRow("red") << 0 << 0 << 255 << 255;
        QTest::newRow("green") << 1 << 0 << 255 << 127;
        QTest::newRow("blue") << 2 << 0 << 255 << 80;
        QTest::newRow("brightness") << 3 << -255 << 255 << 40;
    }
    void sliderValues() {
        QFETCH(int, index);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, level);
        Form1 f;
        // Brightness is set before Cvet so that its level reaches the level fields checked below.
        f.Slider1[3]->SetValue(-40);
        f.Cvet();
        QAccessibleValueInterface* value = Value(f.Slider1[index]);
        QVERIFY(value);
        QCOMPARE(value->minimumValue().toInt(), minimum);
        QCOMPARE(value->maximumValue().toInt(), maximum);
        QCOMPARE(value->currentValue().toInt(), level);
        // The Value text, the value interface and the level field must all agree. For example,
        // brightness at -40 gives 40 in all three.
        QCOMPARE(Face(f.Slider1[index])->text(QAccessible::Value), QString::number(level));
        QCOMPARE(f.Text1[index]->text(), QString::number(level));
    }

    // "increase" does what the Up key does, "decrease" what Down does, to the colour as well.
    void sliderActionsAsKeys_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("increase");
        for (int i = 0; i < 4; ++i) {
            QTest::addRow("%d up", i) << i << true;
            QTest::addRow("%d down", i) << i << false;
        }
    }
    void sliderActionsAsKeys() {
        QFETCH(int, index);
        QFETCH(bool, increase);
        // Two identical windows are used, one driven by the key and one by the reader, so their
        // outcomes can be compared field by field.
        Form1 byKey, byReader;
        for (Form1* f : {&byKey, &byReader}) {
            // 0x506070 puts 0x70 (112) in red, 0x60 (96) in green and 0x50 (80) in blue, which
            // leaves room to step each level both ways.
            ShowThroughValue(*f, 0x506070);
            f->show();
            QVERIFY(QTest::qWaitForWindowActive(f));
        }
        // Each acts in its own active window, where the brightness slider takes its snapshot.
        byKey.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&byKey));
        byKey.Slider1[index]->setFocus();
        QTest::keyClick(byKey.Slider1[index], increase ? Qt::Key_Up : Qt::Key_Down);
        byReader.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&byReader));
        QAccessibleActionInterface* actions = Face(byReader.Slider1[index])->actionInterface();
        actions->doAction(increase ? QAccessibleActionInterface::increaseAction()
                                   : QAccessibleActionInterface::decreaseAction());
        QCOMPARE(byReader.ShownColor, byKey.ShownColor);
        QCOMPARE(LevelTexts(byReader), LevelTexts(byKey));
        // A component step must change the shown colour. The brightness row is not held to this.
        if (index < 3) QVERIFY(byReader.ShownColor != 0x506070);
        // The expected start is the component read from the packed value. For index 1 that is
        // (0x506070 >> 8) & 0xFF = 96, so 97 after an increase. Brightness starts at 0.
        const int before = index < 3 ? (0x506070 >> (8 * index)) & 0xFF : 0;
        QCOMPARE(Value(byReader.Slider1[index])->currentValue().toInt(),
                 before + (increase ? 1 : -1));
    }

    void sliderSetValue() {
        Form1 f;
        ShowThroughValue(f, kCoral);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Setting blue to 200 through the value interface acts like a user's move: the level and
        // the hex field follow, and 200 is the C8 in "FF7FC8".
        Value(f.Slider1[2])->setCurrentValue(200);
        QCOMPARE(f.LevelBlue, 200);
        QCOMPARE(f.Text2[1]->text(), QStringLiteral("FF7FC8"));
        Value(f.Slider1[1])->setCurrentValue(999);  // clamped to the range
        QCOMPARE(f.LevelGreen, 255);
    }

    // Ctrl+C with nothing selected copies as a double click does; with a selection, as ever.
    void copyByKeyboard_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("copied");
        // The key column holds the key alone. Control is added when the key is sent, so
        // Ctrl+Insert must copy just as Ctrl+C does.
        QTest::newRow("decimal Ctrl+C") << 0 << int(Qt::Key_C) << "5275647";
        QTest::newRow("hex Ctrl+Insert") << 1 << int(Qt::Key_Insert) << "FF7F50";
        QTest::newRow("web name Ctrl+C") << 2 << int(Qt::Key_C) << "coral";
        QTest::newRow("Russian name Ctrl+C") << 3 << int(Qt::Key_C) << "коралл";
    }
    void copyByKeyboard() {
        QFETCH(int, field);
        QFETCH(int, key);
        QFETCH(QString, copied);
        Form1 f;
        // Copies made by the value fields go into the fake clipboard's texts list. The line edit's
        // own selection copy goes to the system clipboard, which lets the last part tell the two
        // paths apart.
        FakeClipboard clipboard;
        f.Values().SetClipboard(clipboard);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        TextField* t = f.Text2[field];
        t->setFocus();
        // Deselecting ensures the no-selection path runs, even if taking the focus selected the
        // text.
        t->deselect();
        QTest::keyClick(t, static_cast<Qt::Key>(key), Qt::ControlModifier);
        QCOMPARE(clipboard.texts, QStringList{copied});
        // The field shows "Ok" as feedback, and Timer2 starts so that the value can be put back.
        QCOMPARE(t->text(), QStringLiteral("Ok"));
        QVERIFY(f.Timer2->isActive());
        // Copying again while "Ok" shows copies the value, not "Ok", as the double click does.
        QTest::keyClick(t, static_cast<Qt::Key>(key), Qt::ControlModifier);
        QCOMPARE(clipboard.texts, (QStringList{copied, copied}));
        // Calling the timer handler directly restores the value without waiting out Timer2's
        // interval.
        f.Values().Timer2_Timer();
        QCOMPARE(t->text(), copied);

        // A selection is copied as the field copies it; no "Ok", the stand-in untouched.
        t->setSelection(0, 2);
        QTest::keyClick(t, static_cast<Qt::Key>(key), Qt::ControlModifier);
        // The count is still two, because the selection copy does not pass through the fake
        // clipboard.
        QCOMPARE(clipboard.texts.size(), 2);
        QCOMPARE(t->text(), copied);
        // Only the two selected characters are copied, for example "52" from "5275647".
        QCOMPARE(QGuiApplication::clipboard()->text(), copied.left(2));
    }

    // Enter and keypad Enter press a focused button, as Space does.
    void enterPresses_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::newRow("Текст, Enter") << "Option1" << int(Qt::Key_Return);
        QTest::newRow("+, keypad Enter") << "Check1" << int(Qt::Key_Enter);
        QTest::newRow("case, Enter") << "Check2" << int(Qt::Key_Return);
        QTest::newRow("Помощь, Enter") << "Command3" << int(Qt::Key_Return);
    }
    void enterPresses() {
        QFETCH(QString, button);
        QFETCH(int, key);
        Form1 bySpace, byEnter;
        // Enter is compared against Space pressed in a twin window, so whatever Space does for
        // each button is the expected outcome.
        for (Form1* f : {&bySpace, &byEnter}) {
            f->show();
            QVERIFY(QTest::qWaitForWindowActive(f));
        }
        auto* spaced = bySpace.findChild<QPushButton*>(button);
        auto* entered = byEnter.findChild<QPushButton*>(button);
        spaced->setFocus();
        QTest::keyClick(spaced, Qt::Key_Space);
        entered->setFocus();
        // Qt reports keypad Enter as Key_Enter with the keypad modifier, so the row's key decides
        // which modifier is sent.
        const Qt::KeyboardModifiers keypad =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(entered, static_cast<Qt::Key>(key), keypad);
        QCOMPARE(entered->isChecked(), spaced->isChecked());
        QCOMPARE(ValueTexts(byEnter), ValueTexts(bySpace));
        // Only Command3 must open the About window. Both About windows are then closed so none
        // outlives the test.
        if (button == "Command3") QVERIFY(byEnter.AboutWindow().isVisible());
        byEnter.AboutWindow().close();
        bySpace.AboutWindow().close();
    }

    // The colour after every pick is in the main window's description, which a reader hears.
    void colourAnnounced() {
        Form1 f;
        // On opening, the description gives coral's hex value, its web name and its Russian name.
        QCOMPARE(Face(&f)->text(QAccessible::Description),
                 QStringLiteral("Цвет FF7F50, coral, коралл"));
        ShowThroughSliders(f, 0x123456);
        // 0x123456 holds red 0x56 and blue 0x12, hence "563412". An unnamed colour gets the hex
        // value alone, with no names after it.
        QCOMPARE(Face(&f)->text(QAccessible::Description), QStringLiteral("Цвет 563412"));
        // Picking from the list updates the description too. Row 0 is aliceblue, and more text may
        // follow.
        f.List1->setCurrentRow(0);
        QVERIFY(Face(&f)
                    ->text(QAccessible::Description)
                    .startsWith(QStringLiteral("Цвет F0F8FF, aliceblue")));
    }

    // Tab visits the controls top to bottom, left to right, one focus at a time.
    void tabOrder() {
        Form1 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Option4->setFocus();
        QStringList visited;
        // Twenty-two presses visit twenty-one stops and then wrap back to Option4. This shows the
        // order closes into a loop with no stop repeated in one round.
        for (int k = 0; k < 22; ++k) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited,
                 (QStringList{"Option4",    "Picture3", "Slider1(0)", "Slider1(1)", "Slider1(2)",
                              "Slider1(3)", "Text1(0)", "Text1(1)",   "Text1(2)",   "Text1(3)",
                              "Text2(0)",   "Text2(1)", "Check2",     "Text2(2)",   "Text2(3)",
                              "Label141",   "Command1", "Command3",   "Command4",   "Option1",
                              "Check1",     "Option4"}));
        // "Текст" and "Фон" are one stop, as a radio pair: an arrow goes on to "Фон" and picks
        // nothing by going.
        f.Option1->setFocus();
        QTest::keyClick(f.Option1, Qt::Key_Right);
        // Option2 was already checked on opening. Moving the focus to it with an arrow must leave
        // Option1 unchecked.
        QCOMPARE(QApplication::focusWidget(), f.Option2);
        QVERIFY(f.Option2->isChecked());
        QVERIFY(!f.Option1->isChecked());
    }

    void label141ByKeyboard() {
        Form1 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The link's description is the address it opens.
        QCOMPARE(Face(f.Label141)->text(QAccessible::Description), author::HomePage().toString());
        f.Label141->setFocus();
        QVERIFY(f.Label141->hasFocus());
        // Return on the focused link must open the home page, which the catcher records.
        QTest::keyClick(f.Label141, Qt::Key_Return);
        QCOMPARE(catcher_.opened, QList<QUrl>{author::HomePage()});
        // A click still leaves the focus where it was.
        f.Command1->setFocus();
        // A mouse click must open the page without taking the focus from Command1.
        QTest::mouseClick(f.Label141, Qt::LeftButton);
        QVERIFY(f.Command1->hasFocus());
        // The click opened the page a second time, so the catcher holds two entries.
        QCOMPARE(catcher_.opened.size(), 2);
    }

    void aboutWindow() {
        Form1 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        about& a = f.AboutWindow();
        // The About window is opened by calling the button's click handler directly.
        f.Links().Command3_Click();
        QVERIFY(QTest::qWaitForWindowActive(&a));
        QCOMPARE(static_cast<int>(Face(&a)->role()), static_cast<int>(QAccessible::Dialog));
        // The links take the focus in their order, each tells its address and opens it.
        const QList<QPair<ClickLabel*, QUrl>> links = {{a.Label9, author::MailPage()},
                                                       {a.Label10, author::HomePage()},
                                                       {a.Label3, author::MessengerPage()}};
        // The first link must hold the focus as soon as the window opens.
        QVERIFY(a.Label9->hasFocus());
        for (const auto& [label, url] : links) {
            QVERIFY(label->hasFocus());
            QAccessibleInterface* face = Face(label);
            QCOMPARE(static_cast<int>(face->role()), static_cast<int>(QAccessible::Link));
            QCOMPARE(face->text(QAccessible::Description), url.toString());
            QVERIFY(face->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
            catcher_.opened.clear();
            QTest::keyClick(label, Qt::Key_Space);
            QCOMPARE(catcher_.opened, QList<QUrl>{url});
            // Tab must carry the focus to the next link, which the next round checks.
            QTest::keyClick(label, Qt::Key_Tab);
        }
        catcher_.opened.clear();
        // A reader's press action opens the same address that Space does.
        Face(a.Label10)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(catcher_.opened, QList<QUrl>{author::HomePage()});
        // The story reads as its words, not as its name alone.
        QAccessibleTextInterface* story = Face(a.Label2)->textInterface();
        QVERIFY(story);
        // Reading the whole text range proves the label exposes its words, not only a name.
        QVERIFY(story->text(0, story->characterCount()).startsWith("Эта программа выросла"));
        QAccessibleTextInterface* lines = Face(a.Label1)->textInterface();
        QVERIFY(lines);
        QVERIFY(lines->text(0, lines->characterCount()).contains("Режим On-Line"));
        // Escape, sent to whatever holds the focus, must close the About window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!a.isVisible());
    }
};

PIGMIK_WIDGET_TEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"

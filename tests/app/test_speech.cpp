// What a screen reader is told as the colour changes: the words said on the focused control after
// each pick, nudge and copy (heard through the speech listener), the value fields' text as a
// reader reads it, and the focus changes of a field without its selection's own events.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

#include "ColorViews.h"
#include "FontChooser.h"
#include "Speech.h"
#include "StandIns.h"
#include "ValueFields.h"
#include "WidgetTest.h"
#include "about.h"

namespace {

QAccessibleInterface* Face(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

}  // namespace

class SpeechTest : public QObject {
    Q_OBJECT

    QStringList heard_;

    // Runs the queued speech and hands over what was said since the last call.
    QStringList Heard() {
        QCoreApplication::processEvents();
        return std::exchange(heard_, {});
    }

  private slots:
    void init() {
        SetSpeechListener([this](const QString& words) { heard_ << words; });
    }
    void cleanup() {
        SetSpeechListener({});
        heard_.clear();
    }

    void colourWords_data() {
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("words");
        QTest::newRow("Russian name") << 5275647 << "FF7F50, коралл";
        QTest::newRow("web name only") << 11394815 << "FFDEAD, navajowhite";
        QTest::newRow("no name") << 0x563412 << "123456";
        QTest::newRow("black") << 0 << "000000, чёрный";
    }
    void colourWords() {
        QFETCH(int, colour);
        QFETCH(QString, words);
        QCOMPARE(ColourWords(static_cast<ColorValue>(colour)), words);
        QCOMPARE(PlaceWords(QPoint(120, 42), 0xDB9F00), QStringLiteral("120, 42: 009FDB"));
    }

    // Each action by the user, and what is said once it is over.
    void spokenAfter_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("words");
        const auto row = [](const char* action, QStringList words) {
            QTest::newRow(action) << QString::fromLatin1(action) << words;
        };
        row("grid move", {});  // the reader reads the focus cell itself
        row("grid pick", {"3CB371, светлое зелёное море"});
        row("palette nudge", {"121, 41: 009CD8"});
        row("palette ten", {"121, 51: 007CAC"});
        row("palette pick", {"009FDA"});
        row("typed hex", {"FFD700, золотистый"});
        row("typed level", {"007F50"});
        row("slider step", {});
        row("slider drag", {"*"});  // the colour where the drag ended, once
        row("brightness drag", {"*"});
        row("copy Ctrl+C", {"скопировано: FF7F50"});
        row("copy Ctrl+Insert", {"скопировано: 5275647"});
        row("copy selection", {"скопировано: FF"});
        row("copy double click", {"скопировано: коралл"});
    }
    void spokenAfter() {
        QFETCH(QString, action);
        QFETCH(QStringList, words);
        Form1 f;
        FakeClipboard clipboard;
        f.Values().SetClipboard(clipboard);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        const auto focus = [](QWidget* widget) {
            widget->setFocus();
            QVERIFY(widget->hasFocus());
        };
        if (action.startsWith("palette")) {
            f.Views().Option6_Click();
            focus(f.Picture2);
        } else if (action.startsWith("grid")) {
            focus(f.Picture3);
        }
        Heard();

        if (action == "grid move") {
            QTest::keyClick(f.Picture3, Qt::Key_Down);
        } else if (action == "grid pick") {
            QTest::keyClick(f.Picture3, Qt::Key_Right);
            QTest::keyClick(f.Picture3, Qt::Key_Space);
        } else if (action == "palette nudge") {
            QTest::keyClick(f.Picture2, Qt::Key_Right);
        } else if (action == "palette ten") {
            QTest::keyClick(f.Picture2, Qt::Key_Right);
            Heard();
            QTest::keyClick(f.Picture2, Qt::Key_Down, Qt::ShiftModifier);
        } else if (action == "palette pick") {
            QTest::keyClick(f.Picture2, Qt::Key_Return);
        } else if (action == "typed hex") {
            TypeInto(f.Text2[1], QStringLiteral("ffd700"));
            Heard();
            QTest::keyClick(f.Text2[1], Qt::Key_Return);
        } else if (action == "typed level") {
            TypeInto(f.Text1[0], QStringLiteral("0"));
            Heard();
            QTest::keyClick(f.Text1[0], Qt::Key_Return);
        } else if (action == "slider step") {
            focus(f.Slider1[1]);
            Heard();
            for (int k = 0; k < 3; ++k) QTest::keyClick(f.Slider1[1], Qt::Key_Up);
            QCOMPARE(f.LevelGreen, 130);
        } else if (action.endsWith("drag")) {
            // Pressed on the thumb, moved a few steps, let go where it started: one colour said.
            Slider* s = f.Slider1[action.startsWith("brightness") ? 3 : 0];
            const QPoint thumb = HandleRect(s).center();
            QTest::mousePress(s, Qt::LeftButton, {}, thumb);
            for (const int dy : {4, 8, 12, 0}) {
                QMouseEvent move(QEvent::MouseMove, thumb + QPoint(0, dy), s->mapToGlobal(thumb),
                                 Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(s, &move);
            }
            QVERIFY(Heard().isEmpty());  // no colour at each step of the drag
            QTest::mouseRelease(s, Qt::LeftButton, {}, thumb);
        } else if (action == "copy Ctrl+C") {
            focus(f.Text2[1]);
            f.Text2[1]->deselect();
            QTest::keyClick(f.Text2[1], Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(f.Text2[1]->text(), QStringLiteral("Ok"));  // the flash as before
        } else if (action == "copy Ctrl+Insert") {
            focus(f.Text2[0]);
            f.Text2[0]->deselect();
            QTest::keyClick(f.Text2[0], Qt::Key_Insert, Qt::ControlModifier);
        } else if (action == "copy selection") {
            focus(f.Text2[1]);
            f.Text2[1]->setSelection(0, 2);
            QTest::keyClick(f.Text2[1], Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(f.Text2[1]->text(), QStringLiteral("FF7F50"));  // no flash for a part
        } else if (action == "copy double click") {
            QTest::mouseDClick(f.Text2[3], Qt::LeftButton);
            QCOMPARE(clipboard.texts, QStringList{QStringLiteral("коралл")});
        }
        if (words == QStringList{"*"}) words = {ColourWords(f.ShownColor)};
        QCOMPARE(Heard(), words);
    }

    // Several changes while one event is handled are said once, the last one.
    void oneSayingAnEvent() {
        Say(QStringLiteral("один"));
        Say(QStringLiteral("два"));
        QCOMPARE(Heard(), QStringList{QStringLiteral("два")});
        {
            const HoldSpeech hold;
            QVERIFY(!Listening());
            Say(QStringLiteral("три"));
        }
        QVERIFY(Listening());
        QVERIFY(Heard().isEmpty());
    }

    // A reader joins a text's attribute runs to read it: the value fields and the labels read as
    // text answer one run for the whole text, so nothing is cut off at the end.
    void textsReadWhole_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("brightness level") << "Text1(3)"
                                          << "0";
        QTest::newRow("red level") << "Text1(0)"
                                   << "255";
        QTest::newRow("decimal") << "Text2(0)"
                                 << "5275647";
        QTest::newRow("hex") << "Text2(1)"
                             << "FF7F50";
        QTest::newRow("Russian name") << "Text2(3)"
                                      << "коралл";
    }
    void textsReadWhole() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        Form1 f;
        auto* widget = f.findChild<TextField*>(field);
        QAccessibleInterface* face = Face(widget);
        QCOMPARE(face->text(QAccessible::Value), text);
        QAccessibleTextInterface* reading = face->textInterface();
        QVERIFY(reading);
        QCOMPARE(reading->characterCount(), text.size());
        QCOMPARE(reading->text(0, reading->characterCount()), text);
        for (int offset = 0; offset < text.size(); ++offset) {
            int start = -1, end = -1;
            reading->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, static_cast<int>(text.size()));
        }
        widget->selectAll();
        int start = -1, end = -1;
        reading->selection(0, &start, &end);
        QCOMPARE(QPair(start, end), QPair(0, static_cast<int>(text.size())));
        QCOMPARE(face->state().readOnly, widget->isReadOnly());
        QCOMPARE(face->editableTextInterface() != nullptr, !widget->isReadOnly());
    }

    void labelsReadWhole() {
        about a;
        QAccessibleTextInterface* story = Face(a.Label2)->textInterface();
        QVERIFY(story);
        int start = -1, end = -1;
        story->attributes(story->characterCount() - 1, &start, &end);
        QCOMPARE(QPair(start, end), QPair(0, story->characterCount()));
    }

    // The field's own focus handling is held quiet toward the reader, never changed: Tab selects
    // the whole value, leaving takes the selection away, as before. (What the reader hears of it
    // is checked with Orca itself, tests/e2e/test_orca_speech.sh.)
    void fieldFocusAsBefore() {
        Form1 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Text2[0]->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.Text2[0], Qt::Key_Tab);
        QVERIFY(f.Text2[1]->hasFocus());
        QCOMPARE(f.Text2[1]->selectedText(), QStringLiteral("FF7F50"));
        f.Text1[0]->setFocus();
        QVERIFY(!f.Text2[1]->hasSelectedText());
        // The reader's filter lets go after each focus change.
        QVERIFY(QAccessible::installUpdateHandler(nullptr) == nullptr);
    }

    // The grid is one cell a row, in reading order, so that a reader reads one cell at each move.
    void gridOneCellARow() {
        Form1 f;
        QAccessibleTableInterface* table = Face(f.Picture3)->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 140);
        QCOMPARE(table->columnCount(), 1);
        QVERIFY(!table->cellAt(0, 1));
        // The second row of the picture starts at the 21st cell read.
        QAccessibleInterface* cell = table->cellAt(20, 0);
        QCOMPARE(cell, Face(f.Picture3)->child(20));
        QCOMPARE(cell->tableCellInterface()->rowIndex(), 20);
        QCOMPARE(cell->rect().top(), Face(f.Picture3)->child(0)->rect().bottom() + 1);
        QVERIFY(Face(f.Picture3)->text(QAccessible::Description).contains("7 рядов по 20"));
    }

    // The font chooser's bold box is named by itself, not by its row's caption; the colour box
    // tells its colour.
    void fontChooserTellsItsControls() {
        FontRequest r;
        r.Font.FaceName = QStringLiteral("Sans");
        r.PointSize = 100;
        r.Flags = kScreenFonts | kInitToLogicalFont | kEffects;
        r.Color = 0x0000FF;  // red
        FontChooser c(r);
        QAccessibleInterface* bold = Face(c.Bold);
        QVERIFY(bold->relations(QAccessible::Label).isEmpty());
        QCOMPARE(bold->text(QAccessible::Name), QStringLiteral("Полужирный"));
        QCOMPARE(Face(c.Colour)->text(QAccessible::Description), c.Colour->currentText());
        QVERIFY(!c.Colour->currentText().isEmpty());
        c.Colour->setFocus();
        QTest::keyClick(c.Colour, Qt::Key_Down);
        QCOMPARE(Face(c.Colour)->text(QAccessible::Description), c.Colour->currentText());
        QCOMPARE(Heard(), QStringList{c.Colour->currentText()});
    }

    // The sample window tells its text and background colours.
    void sampleTellsItsColours() {
        Form1 f;
        QAccessibleInterface* sample = Face(f.Preview().Text1);
        QCOMPARE(sample->text(QAccessible::Description),
                 QStringLiteral("Текст 000000, чёрный; фон FF7F50, коралл"));
        f.Option1->click();  // the text colour now
        ShowThroughValue(f, 0x563412);
        QCOMPARE(sample->text(QAccessible::Description),
                 QStringLiteral("Текст 123456; фон FF7F50, коралл"));

        // With no reader the description waits; a reader that starts is told the colours now.
        SetSpeechListener({});
        ShowThroughValue(f, 0xDB9F00);
        SetSpeechListener([this](const QString& words) { heard_ << words; });
        QAccessible::setActive(true);
        QCOMPARE(sample->text(QAccessible::Description),
                 QStringLiteral("Текст 009FDB; фон FF7F50, коралл"));
        QAccessible::setActive(false);
    }
};

PIGMIK_WIDGET_TEST_MAIN(SpeechTest)
#include "test_speech.moc"

// The preview window: its design-time look, moving it by the sample and resizing it by the grip
// with any mouse button, and the focus staying on the sample.
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMouseEvent>

#include "PreviewGeometry.h"
#include "WidgetTest.h"

Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// A shown preview window whose cursor position the test decides.
struct Preview {
    Form3 form;
    QPoint cursor;

    Preview() {
        form.CursorSource = [this] { return cursor; };
        form.show();
    }

    QWidget* Sample() { return form.Text1->viewport(); }
    QWidget* Grip() { return form.Text2->viewport(); }

    // The cursor over a point of a field, as the screen sees it.
    void PutCursorOn(QWidget* field, QPoint local) { cursor = field->mapToGlobal(local); }

    // Presses at a point of a field, travels by (dx, dy) pixels and releases. The move events
    // are sent far outside the field, so they arrive only if the press captured the mouse.
    void Drag(QWidget* field, QPoint local, QPoint travel, Qt::MouseButton button) {
        PutCursorOn(field, local);
        QTest::mousePress(field, button, {}, local);
        cursor += travel;
        QTest::mouseMove(field, local + travel + QPoint(500, 300));
        QTest::mouseRelease(field, button, {}, local + travel + QPoint(500, 300));
    }
};

}  // namespace

class Form3Test : public QObject {
    Q_OBJECT

  private slots:
    void opensAsDesigned() {
        Form3 f;
        QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(f.windowType(), Qt::Tool);
        QVERIFY(!(f.windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(f.parentWidget(), nullptr);
        QCOMPARE(f.windowTitle(), QStringLiteral("Образец текста"));
        QCOMPARE(f.WindowTwips(), QRect(1005, 1005, 6120, 1050));
        QCOMPARE(f.geometry(), QRect(67, 67, 408, 70));
        QCOMPARE(f.Text1Twips(), QRect(-15, 0, 6135, 1050));
        QCOMPARE(f.Text1->geometry(), QRect(-1, 0, 409, 70));
        QCOMPARE(f.Text2Twips(), QRect(5955, 870, 165, 180));
        QCOMPARE(f.Text2->geometry(), QRect(397, 58, 11, 12));
        QCOMPARE(f.Text1->toPlainText(), QStringLiteral("Введите Ваш текст"));
        QVERIFY(!f.Text1->isReadOnly());
        QCOMPARE(f.Text1->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
        QCOMPARE(f.Text1FontName(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(f.Text1FontSize(), 9.75);
        QVERIFY(!f.Text1FontBold() && !f.Text1FontItalic() && !f.Text1FontUnderline());
        QCOMPARE(f.Text1BackColor(), 0xC0FFC0);
        QCOMPARE(f.Text1ForeColor(), 0);
        QCOMPARE(f.Text2BackColor(), 0xFF0000);
        QCOMPARE(f.Text2->viewport()->cursor().shape(), Qt::SizeFDiagCursor);
        QCOMPARE(f.Text1->viewport()->cursor().shape(), Qt::IBeamCursor);
        QCOMPARE(f.childAt(400, 65), f.Text2->viewport());  // the grip lies above the sample
        QCOMPARE(f.Dragging, std::int16_t{0});
    }

    void sampleMovesTheWindow_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("travel");
        QTest::newRow("left, right-down") << Qt::LeftButton << QPoint(100, 30) << QPoint(50, 20);
        QTest::newRow("left, up-left") << Qt::LeftButton << QPoint(5, 5) << QPoint(-40, -60);
        QTest::newRow("right") << Qt::RightButton << QPoint(200, 10) << QPoint(7, -3);
        QTest::newRow("middle") << Qt::MiddleButton << QPoint(300, 50) << QPoint(-1, 1);
        QTest::newRow("no travel") << Qt::LeftButton << QPoint(1, 1) << QPoint(0, 0);
    }

    void sampleMovesTheWindow() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, press);
        QFETCH(QPoint, travel);
        Preview p;
        const QString text = p.form.Text1->toPlainText();
        p.Drag(p.Sample(), press, travel, button);
        // The press offset is taken from the sample's edge, 15 twips left of the window's.
        const QPoint expected(1005 - 15 + 15 * travel.x(), 1005 + 15 * travel.y());
        QCOMPARE(p.form.WindowTwips().topLeft(), expected);
        QCOMPARE(p.form.pos(), expected / 15);
        QCOMPARE(p.form.WindowTwips().size(), QSize(6120, 1050));
        QCOMPARE(p.form.PressX, 15 * press.x());
        QCOMPARE(p.form.PressY, 15 * press.y());
        QCOMPARE(p.form.Dragging, std::int16_t{0});
        QCOMPARE(p.form.Text1->toPlainText(), text);  // no button edits the text
    }

    void movingShowsTheSizeAllPointer() {
        Preview p;
        p.PutCursorOn(p.Sample(), {10, 10});
        QTest::mousePress(p.Sample(), Qt::LeftButton, {}, {10, 10});
        QCOMPARE(p.form.Dragging, std::int16_t{1});
        QCOMPARE(p.Sample()->cursor().shape(), Qt::SizeAllCursor);
        p.cursor += QPoint(3, 4);
        QTest::mouseMove(p.Sample(), {13, 14});
        QCOMPARE(p.form.NewX, 15 * (p.cursor.x()) - 150);
        QCOMPARE(p.form.CursorPos, p.cursor);
        QTest::mouseRelease(p.Sample(), Qt::LeftButton, {}, {13, 14});
        QCOMPARE(p.Sample()->cursor().shape(), Qt::IBeamCursor);
    }

    void movesWithoutAPressOnlyRecordTheCursor() {
        Preview p;
        p.cursor = {900, 700};
        QTest::mouseMove(p.Sample(), {20, 20});
        QCOMPARE(p.form.CursorPos, QPoint(900, 700));
        p.cursor = {901, 701};
        QTest::mouseMove(p.Grip(), {2, 2});
        QCOMPARE(p.form.CursorPos, QPoint(901, 701));
        QCOMPARE(p.form.WindowTwips(), QRect(1005, 1005, 6120, 1050));
        QCOMPARE(p.form.Text2Twips(), QRect(5955, 870, 165, 180));
    }

    void gripResizesTheWindow_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("travel");
        QTest::addColumn<QPoint>("grip");  // the grip's new place inside the window, in twips
        // Pressed at (3, 4) inside the grip, whose place is (5955, 870): the cursor's travel moves
        // the grip by 15 twips a pixel.
        QTest::newRow("larger") << Qt::LeftButton << QPoint(20, 10) << QPoint(6255, 1020);
        QTest::newRow("smaller") << Qt::LeftButton << QPoint(-300, -50) << QPoint(1455, 120);
        QTest::newRow("right button") << Qt::RightButton << QPoint(1, 1) << QPoint(5970, 885);
        QTest::newRow("middle button") << Qt::MiddleButton << QPoint(-2, 0) << QPoint(5925, 870);
        QTest::newRow("past the left edge") << Qt::LeftButton << QPoint(-500, 5) << QPoint(0, 945);
        QTest::newRow("past the top edge") << Qt::LeftButton << QPoint(-5, -100) << QPoint(5880, 0);
        QTest::newRow("past the corner") << Qt::LeftButton << QPoint(-1000, -1000) << QPoint(0, 0);
        QTest::newRow("onto the corner") << Qt::LeftButton << QPoint(-397, -58) << QPoint(0, 0);
    }

    void gripResizesTheWindow() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, travel);
        QFETCH(QPoint, grip);
        Preview p;
        p.Drag(p.Grip(), {3, 4}, travel, button);
        QCOMPARE(p.form.Text2Twips(), QRect(grip, QSize(165, 180)));
        QCOMPARE(p.form.WindowTwips(), QRect(1005, 1005, grip.x() + 165, grip.y() + 165));
        QCOMPARE(p.form.Text1Twips(), QRect(-15, 0, grip.x() + 180, grip.y() + 180));
        // In pixels the grip's and the sample's right edges stay flush with the window's.
        QCOMPARE(p.form.geometry(), PixelRect(p.form.WindowTwips()));
        QCOMPARE(p.form.Text2->geometry().right(), p.form.width() - 1);
        QCOMPARE(p.form.Text1->geometry().right(), p.form.width() - 1);
        QCOMPARE(p.form.pos(), QPoint(67, 67));  // resizing never moves the window
        QCOMPARE(p.form.Dragging, std::int16_t{0});
    }

    void smallestWindowAfterAResize() {
        Preview p;
        p.Drag(p.Grip(), {3, 4}, {-2000, -2000}, Qt::LeftButton);
        QCOMPARE(p.form.WindowTwips().size(), QSize(165, 165));
        QCOMPARE(p.form.Text2Twips().topLeft(), QPoint(0, 0));
        QCOMPARE(p.form.Text1Twips().size(), QSize(180, 180));
        QCOMPARE(p.form.size(), QSize(11, 11));
    }

    void farBeyondTheSixteenBitRange() {
        Preview p;
        // A move to a cursor 3000 pixels from the origin: 45000 twips would wrap in 16 bits.
        p.PutCursorOn(p.Sample(), {10, 10});
        QTest::mousePress(p.Sample(), Qt::LeftButton, {}, {10, 10});
        p.cursor = {3000, 2500};
        QTest::mouseMove(p.Sample(), {30, 30});
        QTest::mouseRelease(p.Sample(), Qt::LeftButton, {}, {30, 30});
        QCOMPARE(p.form.WindowTwips().topLeft(), QPoint(45000 - 150, 37500 - 150));
        QCOMPARE(p.form.pos(), QPoint(2990, 2490));
        // From there, a resize wider than 32767 twips.
        p.PutCursorOn(p.Grip(), {1, 1});
        QTest::mousePress(p.Grip(), Qt::LeftButton, {}, {1, 1});
        p.cursor += QPoint(2500, 10);
        QTest::mouseMove(p.Grip(), {5, 5});
        QTest::mouseRelease(p.Grip(), Qt::LeftButton, {}, {5, 5});
        QCOMPARE(p.form.WindowTwips(), QRect(44850, 37350, 5955 + 37500 + 165, 870 + 150 + 165));
        QCOMPARE(p.form.width(), (5955 + 37500 + 165) / 15);
    }

    void aPlaceGivenByOthersIsAdoptedAtThePress() {
        Preview p;
        p.form.move(200, 100);  // as a window manager might
        p.Drag(p.Grip(), {1, 1}, {15, 0}, Qt::LeftButton);
        QCOMPARE(p.form.PressLeft, 3000);
        QCOMPARE(p.form.PressTop, 1500);
        QCOMPARE(p.form.WindowTwips(), QRect(3000, 1500, 6120 + 225, 870 + 165));
    }

    // Where the compositor places windows it moves and resizes them itself; the twips follow the
    // real geometry, so the next drag and the layout start from it. Elsewhere the window's own
    // twips stay the truth until the next press.
    void theCompositorsGeometryIsAdopted_data() {
        QTest::addColumn<bool>("systemPlacement");
        QTest::addColumn<QRect>("windowTwips");
        QTest::addColumn<QPoint>("grip");
        QTest::newRow("compositor") << true << QRect(4500, 3000, 4500, 1500) << QPoint(4335, 1335);
        QTest::newRow("window's own")
            << false << QRect(1005, 1005, 6120, 1050) << QPoint(5955, 870);
    }

    void theCompositorsGeometryIsAdopted() {
        QFETCH(bool, systemPlacement);
        QFETCH(QRect, windowTwips);
        QFETCH(QPoint, grip);
        Preview p;
        p.form.SystemPlacement = systemPlacement;
        p.form.setGeometry(300, 200, 300, 100);  // as the compositor's configure leaves it
        QCOMPARE(p.form.WindowTwips(), windowTwips);
        QCOMPARE(p.form.Text2Twips(), QRect(grip, QSize(165, 180)));
        QCOMPARE(p.form.Text1Twips(), QRect(-15, 0, grip.x() + 180, grip.y() + 180));
        if (!systemPlacement) return;
        // Laid out as a resize by the grip lays it out: the right edges flush with the window's.
        QCOMPARE(p.form.Text2->geometry(), PixelRect(p.form.Text2Twips()));
        QCOMPARE(p.form.Text2->geometry().right(), p.form.width() - 1);
        QCOMPARE(p.form.Text1->geometry().right(), p.form.width() - 1);
        // A drag that the platform cannot hand over (offscreen here) falls back on the window's
        // own arithmetic, from the adopted size.
        p.Drag(p.Grip(), {3, 4}, {10, 0}, Qt::LeftButton);
        QCOMPARE(p.form.WindowTwips(), QRect(4500, 3000, 4500 + 150, 1500));
        QCOMPARE(p.form.size(), QSize(310, 100));
        QCOMPARE(p.form.Dragging, std::int16_t{0});
    }

    void gripHandsTheFocusToTheSample() {
        Preview p;
        p.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.form));
        p.form.Text2->setFocus();
        QCOMPARE(QApplication::focusWidget(), p.form.Text1);
        p.form.Text1->clearFocus();
        p.Drag(p.Grip(), {2, 2}, {1, 1}, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), p.form.Text1);
        QCOMPARE(p.form.WindowTwips().width(), 6120 + 15);  // the press still resized
    }

    void tabLeavesTheFocusInTheSample_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("tab") << Qt::KeyboardModifiers();
        QTest::newRow("shift+tab") << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }

    void tabLeavesTheFocusInTheSample() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Preview p;
        p.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.form));
        p.form.Text1->setFocus();
        QTest::keyClick(p.form.Text1, Qt::Key_Tab, modifiers);
        QCOMPARE(QApplication::focusWidget(), p.form.Text1);
        QCOMPARE(p.form.Text1->toPlainText(), QStringLiteral("Введите Ваш текст"));
        QTest::keyClicks(p.form.Text1, "xyz");  // and the sample still takes typing
        QVERIFY(p.form.Text1->toPlainText().contains(QStringLiteral("xyz")));
    }

    void rightClickWithoutTravelOffersTheEditMenu() {
        Preview p;
        p.PutCursorOn(p.Sample(), {40, 20});
        QTest::mouseClick(p.Sample(), Qt::RightButton, {}, {40, 20});
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        QStringList captions;
        for (const QAction* action : menu->actions()) captions << action->text();
        QVERIFY2(captions.contains(QStringLiteral("&Копировать\tCtrl+C")),
                 qPrintable(captions.join('|')));
        QVERIFY(captions.contains(QStringLiteral("Выделить &всё\tCtrl+A")));
        menu->close();
        QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
        p.Drag(p.Sample(), {40, 20}, {5, 0}, Qt::RightButton);
        QTest::qWait(50);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);  // a drag brings no menu
    }

    void fontSettersRefuseWhatTheSampleCannotShow() {
        Form3 f;
        QVERIFY(!f.SetText1FontName(QString()));
        QVERIFY(!f.SetText1FontName(QStringLiteral("  ")));
        for (double points : {0.0, -1.0, 1638.5, std::nan("")})
            QVERIFY(!f.SetText1FontSize(points));
        QCOMPARE(f.Text1FontName(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(f.Text1FontSize(), 9.75);
        QVERIFY(f.SetText1FontSize(1638));
        QVERIFY(f.SetText1FontName(QStringLiteral("Liberation Serif")));
        QCOMPARE(f.Text1->document()->defaultFont().family(), QStringLiteral("Liberation Serif"));
    }

    // Qt's text layout never comes back from a document taller than about 2^23 pixels, which a
    // long text reaches at a large size: some 3,300 words at 1638 points. Each way text comes in
    // takes only what the sample's font leaves room for, and a font that would make the text too
    // tall is refused.
    void aLongTextNeverMakesTheSampleTooTall() {
        constexpr double kLayoutLimit = 1 << 23;
        Preview p;
        p.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.form));
        QTextEdit* sample = p.form.Text1;
        const auto height = [&] { return sample->document()->size().height(); };
        QString words;
        for (int i = 0; i < 20000; ++i) words += QStringLiteral("ж ");
        QVERIFY(p.form.SetText1FontSize(1638));
        sample->setFocus();
        sample->selectAll();

        QGuiApplication::clipboard()->setText(words);
        QTest::keyClick(sample, Qt::Key_V, Qt::ControlModifier);
        const QString pasted = sample->toPlainText();
        QVERIFY2(pasted.size() > 1000, qPrintable(QString::number(pasted.size())));
        QVERIFY(words.startsWith(pasted));
        QVERIFY(height() < kLayoutLimit / 2);

        // Full: typing, Enter and an input method's commit add nothing.
        QTest::keyClicks(sample, QStringLiteral("abc"));
        QTest::keyClick(sample, Qt::Key_Return);
        QInputMethodEvent commit;
        commit.setCommitString(words);
        QApplication::sendEvent(sample, &commit);
        QCOMPARE(sample->toPlainText(), pasted);
        // A selection typed over is room again.
        QTextCursor cursor = sample->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        sample->setTextCursor(cursor);
        QTest::keyClicks(sample, QStringLiteral("Ab"));
        QVERIFY(sample->toPlainText().startsWith(QStringLiteral("Ab")));

        // A size at which the text would be too tall is refused; a smaller one leaves room for
        // the whole paste.
        sample->selectAll();
        QTest::keyClick(sample, Qt::Key_Delete);
        QVERIFY(p.form.SetText1FontSize(10));
        QTest::keyClick(sample, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(sample->toPlainText(), words);
        QVERIFY(!p.form.SetText1FontSize(1638));
        QCOMPARE(p.form.Text1FontSize(), 10.0);
        QVERIFY(height() < kLayoutLimit / 2);

        // Undo cannot bring back a text that the larger size has no room for.
        sample->selectAll();
        QTest::keyClick(sample, Qt::Key_Delete);
        QVERIFY(p.form.SetText1FontSize(1638));
        QTest::keyClick(sample, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(height() < kLayoutLimit / 2);
    }
};

PIGMIK_WIDGET_TEST_MAIN(Form3Test)
#include "test_form3.moc"

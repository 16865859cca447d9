// "Помощь", the About window and the four links, with a URL handler standing in for the browser.
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QTextDocument>

#include "AboutLinks.h"
#include "WidgetTest.h"
#include "about.h"

namespace {

// Catches every address the program hands to the desktop, so no real browser ever starts.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    // Every URL handed over, in order; init clears it before each test.
    QList<QUrl> opened;
  public slots:
    // Must stay a slot named Open, because setUrlHandler is given this method by name as a string.
    void Open(const QUrl& url) { opened << url; }
};

// Scans every top-level widget, so it finds About windows even though they have no parent.
QList<about*> AboutWindows() {
    QList<about*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* a = qobject_cast<about*>(w)) found << a;
    }
    return found;
}

// Divides each value by 15, truncating. For example, Px(135, 480, 1830, 2370) gives the rectangle
// (9, 32, 122, 158).
QRect Px(int left, int top, int width, int height) {
    return {left / 15, top / 15, width / 15, height / 15};
}

// Parses the label's text as HTML and splits the plain result at line breaks, so each line can be
// measured on its own.
QStringList Label1Lines(const QLabel* label) {
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText().split(QLatin1Char('\n'));
}

}  // namespace

// The URL handlers are installed once for the whole run; each test builds its own Form1, and so a
// fresh About window.
class AboutTest : public QObject {
    Q_OBJECT

    UrlCatcher catcher_;

  private slots:
    void initTestCase() {
        // The addresses these tests expect use only the http and mailto schemes, so these two
        // handlers catch them all.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher_, "Open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher_, "Open");
    }

    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    }

    void init() { catcher_.opened.clear(); }

    void helpShowsOneModelessAboutWindow() {
        Form1 f;
        f.show();
        QVERIFY(AboutWindows().isEmpty());  // loaded at the first press only
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        QCOMPARE(AboutWindows().size(), 1);
        about* a = AboutWindows().first();
        // The window found among the top-level widgets is the one the form hands out.
        QCOMPARE(&f.AboutWindow(), a);
        QVERIFY(a->isVisible());
        QVERIFY(f.isVisible());
        // A window with no parent, no modality and no active modal widget leaves the main form
        // usable while About is open.
        QCOMPARE(a->parentWidget(), nullptr);
        QCOMPARE(a->windowModality(), Qt::NonModal);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Centred as a whole, give or take the frame, which is unknown before the first show.
        const auto centred = [&] {
            // Before the first show the frame size is unknown, so the allowed offset is the
            // frame's extra width and height.
            const QSize frame = a->frameGeometry().size() - a->size();
            const QPoint off = a->frameGeometry().center() - centre;
            return std::abs(off.x()) <= frame.width() && std::abs(off.y()) <= frame.height();
        };
        QVERIFY(centred());

        // Pressed again while open: the same window, left where the user put it.
        a->move(5, 7);
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        QCOMPARE(AboutWindows(), QList<about*>{a});
        // Pressing the button while the window is open must not recentre it.
        QCOMPARE(a->pos(), QPoint(5, 7));

        // Closed and pressed again: the same window, centred again.
        QVERIFY(a->close());
        QVERIFY(!a->isVisible());
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        QCOMPARE(AboutWindows(), QList<about*>{a});
        QVERIFY(a->isVisible());
        QVERIFY(centred());
        // After the first show the frame is known, so the centres must match exactly.
        QCOMPARE(a->frameGeometry().center(), centre);  // the frame is known by now
    }

    void aboutWindowLayout() {
        Form1 f;
        about& a = f.AboutWindow();
        // With equal minimum and maximum sizes the window cannot be resized.
        QCOMPARE(a.size(), QSize(456, 306));
        QCOMPARE(a.minimumSize(), a.maximumSize());
        QCOMPARE(a.windowType(), Qt::Tool);  // no task bar entry
        QVERIFY(a.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(a.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!a.windowTitle().isEmpty());
        // The icons are compared as 32-pixel images, because the icon objects themselves may
        // differ.
        QCOMPARE(a.windowIcon().pixmap(32).toImage(), f.windowIcon().pixmap(32).toImage());
        QVERIFY(!a.windowIcon().isNull());

        // Each widget paired with its expected geometry; the failure message names the widget.
        const std::pair<QWidget*, QRect> places[] = {
            {a.Picture2, Px(135, 480, 1830, 2370)}, {a.Label2, Px(2145, 90, 4545, 3420)},
            {a.Frame1, Px(90, 3495, 6585, 900)},    {a.Label1, Px(870, 165, 4650, 600)},
            {a.Label9, Px(4335, 165, 1095, 225)},   {a.Label10, Px(3900, 360, 1500, 225)},
            {a.Label3, Px(4260, 555, 900, 210)},
        };
        for (const auto& [widget, px] : places) {
            QVERIFY2(widget->geometry() == px, qPrintable(widget->objectName()));
            QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        }
        // The three links and the text beside them share Frame1 as their parent.
        for (QWidget* inFrame :
             {static_cast<QWidget*>(a.Label1), static_cast<QWidget*>(a.Label9),
              static_cast<QWidget*>(a.Label10), static_cast<QWidget*>(a.Label3)}) {
            QCOMPARE(inFrame->parentWidget(), a.Frame1);
        }
        QVERIFY(a.Frame1->title().isEmpty());

        // The portrait fills the inside of its one-pixel border exactly.
        QVERIFY(!a.Picture2->pixmap().isNull());
        QCOMPARE(a.Picture2->pixmap().size(), QSize(120, 156));
        // Picture2's 122 by 158 geometry, less one pixel of border on each side, leaves 120 by
        // 156, the pixmap's size.
        QCOMPARE(a.Picture2->contentsRect().size(), QSize(120, 156));

        QVERIFY(a.Label2->wordWrap());
        QVERIFY(a.Label2->text().contains(QStringLiteral("cadetblue")));
        // The wrapped text needs no more height than the label has, so none of it is cut off.
        QVERIFY(a.Label2->heightForWidth(a.Label2->width()) <= a.Label2->height());
        QVERIFY(!a.Label1->autoFillBackground());
    }

    void labelsAndTooltips() {
        Form1 f;
        about& a = f.AboutWindow();
        QCOMPARE(a.Picture2->toolTip(), QStringLiteral(" Привет с большого бодуна "));
        QCOMPARE(a.Label9->toolTip(), QStringLiteral(" Только без мата !!! "));
        QCOMPARE(a.Label10->toolTip(),
                 QStringLiteral("Бесплатные программы для школ и не только ..."));
        QVERIFY(a.Label3->toolTip().contains(QStringLiteral("ICQ")));

        // The three lines, in order, each line paired with the link at the same index.
        const QStringList lines = Label1Lines(a.Label1);
        QCOMPARE(lines, (QStringList{"Отзывы и свои предложения присылайте на",
                                     "Другие мои программы Вы найдёте на",
                                     "Режим On-Line тоже приветствуется на ICQ"}));
        // Each line ends before the link beside it, and each link shows its whole text.
        const ClickLabel* links[] = {a.Label9, a.Label10, a.Label3};
        // Index i pairs each line with Label9, Label10 and Label3 in turn.
        for (int i = 0; i < 3; ++i) {
            const ClickLabel* link = links[i];
            // Measured from Label1's left edge, the line must end before its link begins, or the
            // two would overlap.
            QVERIFY2(
                a.Label1->x() + a.Label1->fontMetrics().horizontalAdvance(lines[i]) < link->x(),
                qPrintable(lines[i]));
            QVERIFY2(link->fontMetrics().horizontalAdvance(link->text()) <= link->width(),
                     qPrintable(link->text()));
            // Each link is drawn pure blue, with a bitmap cursor whose hot spot is at (6, 0).
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            QCOMPARE(link->cursor().shape(), Qt::BitmapCursor);
            QCOMPARE(link->cursor().hotSpot(), QPoint(6, 0));
        }
        QCOMPARE(a.Label9->text(), QStringLiteral("petr@mail.test"));
        QCOMPARE(a.Label10->text(), QStringLiteral("pigmik.example"));
        QCOMPARE(a.Label3->text(), QStringLiteral("100200300"));

        // The version label on the main window uses the same bitmap cursor as the links.
        QCOMPARE(f.Label141->text(), QStringLiteral("Пигмик ver. 5.1"));
        QCOMPARE(f.Label141->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(f.Label141->cursor().hotSpot(), QPoint(6, 0));
        QCOMPARE(f.Command3->text(), QStringLiteral("Помощь"));
    }

    void eachLinkOpensItsAddress_data() {
        QTest::addColumn<bool>("onAbout");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("address");
        // onAbout tells the test to open the About window first. Label141 is the only link on the
        // main form.
        QTest::newRow("Label141") << false << "Label141"
                                  << "http://pigmik.example";
        QTest::newRow("Label10") << true << "Label10"
                                 << "http://pigmik.example";
        QTest::newRow("Label3")
            << true << "Label3"
            << "http://icq.example.com/whitepages/cmd.php?uin=100200300&action=add";
        QTest::newRow("Label9") << true << "Label9"
                                << "mailto:petr@mail.test";
    }

    void eachLinkOpensItsAddress() {
        QFETCH(bool, onAbout);
        QFETCH(QString, label);
        QFETCH(QString, address);
        Form1 f;
        QWidget* window = &f;
        // Pressing Command3 creates and shows the About window, which makes its links available.
        if (onAbout) {
            QTest::mouseClick(f.Command3, Qt::LeftButton);
            window = &f.AboutWindow();
        }
        // The link is found by object name, so the names in the data rows must match the widgets'
        // object names.
        auto* link = window->findChild<ClickLabel*>(label);
        QVERIFY(link);
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(catcher_.opened.size(), 1);
        // The address is compared in fully encoded form, so the escaping must match exactly.
        QCOMPARE(catcher_.opened.first().toString(QUrl::FullyEncoded), address);
    }

    void aPressThatLeavesTheLinkOpensNothing() {
        Form1 f;
        f.show();
        // The press lands inside the label; the release at x = -20 is past its left edge, so no
        // click happens and nothing opens.
        QTest::mousePress(f.Label141, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(f.Label141, Qt::LeftButton, {}, QPoint(-20, 5));
        QCOMPARE(catcher_.opened.size(), 0);
    }

    void eachWindowMakesOneBrowserAndKeepsIt() {
        Form1 f;
        // CreatedCount keeps counting across tests, so only the growth from this starting value is
        // checked.
        const int made = WebBrowser::CreatedCount();
        // The form has no browser until its first link click.
        QVERIFY(!f.Links().Browser);
        QTest::mouseClick(f.Label141, Qt::LeftButton);
        const WebBrowser* browser = f.Links().Browser.get();
        QVERIFY(browser);
        QTest::mouseClick(f.Label141, Qt::LeftButton);
        // The second click reuses the same browser object instead of making another.
        QCOMPARE(f.Links().Browser.get(), browser);
        QCOMPARE(catcher_.opened,
                 (QList<QUrl>{QUrl("http://pigmik.example"), QUrl("http://pigmik.example")}));
        QCOMPARE(WebBrowser::CreatedCount(), made + 1);

        // The About window has a browser of its own, made at its first link click.
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        about& a = f.AboutWindow();
        // The About window's browser is separate from the form's, and none exists before its first
        // link.
        QVERIFY(!a.Browser);
        QTest::mouseClick(a.Label10, Qt::LeftButton);
        QTest::mouseClick(a.Label9, Qt::LeftButton);
        QTest::mouseClick(a.Label3, Qt::LeftButton);
        QVERIFY(a.Browser);
        // Three clicks in the About window add exactly one browser.
        QCOMPARE(WebBrowser::CreatedCount(), made + 2);
        QCOMPARE(f.Links().Browser.get(), browser);
        // Two addresses from the form plus three from the About window make five.
        QCOMPARE(catcher_.opened.size(), 5);
    }

    void noBrowserIsNoFailure() {
        // Nothing to open the addresses with: no handler and no opener on the search path.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        // The old PATH is kept so it can be restored at the end.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QByteArray("/nonexistent"));
        {
            Form1 f;
            f.show();
            QTest::mouseClick(f.Label141, Qt::LeftButton);
            QTest::mouseClick(f.Command3, Qt::LeftButton);
            QTest::mouseClick(f.AboutWindow().Label9, Qt::LeftButton);
            // The browser is still created when nothing can open the address.
            QVERIFY(f.Links().Browser);
            // With nothing to open the address, Navigate reports failure by returning false, and
            // both windows stay open.
            QVERIFY(!f.Links().Browser->Navigate(QUrl(QStringLiteral("http://pigmik.example"))));
            QVERIFY(f.isVisible());
            QVERIFY(f.AboutWindow().isVisible());
        }
        qputenv("PATH", path);
        // initTestCase runs only once per run, so it is called again here to reinstall the
        // handlers that later tests rely on.
        initTestCase();
    }
};

PIGMIK_WIDGET_TEST_MAIN(AboutTest)
#include "test_about.moc"

/*
 * Fits the About window for keyboard and screen-reader use once its labels exist: a filter
 * parented to the window, and so deleted with it, closes the window on Escape, and each link label
 * is given the address it opens.
 */
#include "AboutKeys.h"

#include <QKeyEvent>
#include <QLabel>

#include "Accessible.h"
#include "AuthorDetails.h"
#include "Controls.h"
#include "about.h"

namespace {

class EscapeCloses : public QObject {
  public:
    using QObject::QObject;
    // Only an Escape key press is consumed; every other event goes on to the window unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
        static_cast<QWidget*>(watched)->close();
        return true;
    }
};

}  // namespace

void MakeAboutAccessible(about& window) {
    SetAccessibleRole(&window, QAccessible::Dialog);
    window.installEventFilter(new EscapeCloses(&window));
    MakeLink(window.Label9, author::MailPage().toString());
    MakeLink(window.Label10, author::HomePage().toString());
    MakeLink(window.Label3, author::MessengerPage().toString());
    ReadAsText(window.Label2);
    ReadAsText(window.Label1);
}

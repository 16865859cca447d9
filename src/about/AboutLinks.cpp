/*
 * Wires two main-window controls: the help button shows the shared About window or raises it, and
 * the version label opens the home page through this object's own browser.
 */
#include "AboutLinks.h"

#include <QPushButton>

#include "AuthorDetails.h"
#include "Form1.h"
#include "about.h"

AboutLinks::AboutLinks(Form1& form1) : form1_(form1) {
    connect(form1_.Command3, &QPushButton::clicked, this, &AboutLinks::Command3_Click);
    connect(form1_.Label141, &ClickLabel::Click, this, &AboutLinks::Label141_Click);
}

void AboutLinks::Command3_Click() {
    form1_.AboutWindow().ShowCentred();
}

void AboutLinks::Label141_Click() {
    OpenLink(Browser, author::HomePage());
}

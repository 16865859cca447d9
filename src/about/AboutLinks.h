// Пигмик — the main window's way to the About window and its own link, the version label.
#pragma once

#include <QObject>
#include <memory>

#include "WebBrowser.h"

class Form1;

class AboutLinks : public QObject {
  public:
    explicit AboutLinks(Form1& form1);

    void Command3_Click();  // "Помощь": the About window, modeless and without owner
    void Label141_Click();  // the home page, to look for a newer version

    std::unique_ptr<WebBrowser> Browser;  // the main window's; made at its first link click

  private:
    Form1& form1_;
};

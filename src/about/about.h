// Пигмик — the About window: the author's portrait, why the program exists, and three links.
#pragma once

#include <QWidget>
#include <memory>

#include "WebBrowser.h"

class ClickLabel;
class QGroupBox;
class QLabel;

class about : public QWidget {
    Q_OBJECT
  public:
    about();

    // Shows the window centred on the screen; if it is already open it only comes to the front.
    void ShowCentred();

    void Label9_Click();   // e-mail
    void Label10_Click();  // home page
    void Label3_Click();   // messenger contact

    QLabel* Picture2 = nullptr;  // portrait
    QLabel* Label2 = nullptr;    // the story of the program
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;  // the three lines that lead to the links
    ClickLabel* Label9 = nullptr;
    ClickLabel* Label10 = nullptr;
    ClickLabel* Label3 = nullptr;

    std::unique_ptr<WebBrowser> Browser;  // made at the first link click in this window
};

// Пигмик — opens web addresses and mail addresses in the user's own programs.
#pragma once

#include <QUrl>
#include <memory>

// One per window with links: made at the first link click there and kept for later ones.
class WebBrowser {
  public:
    WebBrowser();
    WebBrowser(const WebBrowser&) = delete;
    WebBrowser& operator=(const WebBrowser&) = delete;

    // Hands the address to the desktop's opener. False when nothing took it (no browser or mail
    // program installed); the program carries on either way.
    bool Navigate(const QUrl& address);

    // How many have been made in this run.
    static int CreatedCount();
};

// A link click: makes the window's browser if it has none yet, then opens the address.
void OpenLink(std::unique_ptr<WebBrowser>& browser, const QUrl& address);

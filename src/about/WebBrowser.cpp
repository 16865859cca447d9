/*
 * Counts browser objects made in this run and hands addresses to the desktop's opener; OpenLink
 * makes a window's browser at its first click.
 */
#include "WebBrowser.h"

#include <QDesktopServices>

namespace {
int created = 0;
}  // namespace

WebBrowser::WebBrowser() {
    ++created;
}

bool WebBrowser::Navigate(const QUrl& address) {
    return QDesktopServices::openUrl(address);
}

int WebBrowser::CreatedCount() {
    return created;
}

void OpenLink(std::unique_ptr<WebBrowser>& browser, const QUrl& address) {
    if (!browser) browser = std::make_unique<WebBrowser>();
    browser->Navigate(address);
}

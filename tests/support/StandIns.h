// Stand-ins for the desktop that widget tests put in place of the real clipboard and browser.
#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include "Clipboard.h"

// Takes every copied text.
class FakeClipboard : public Clipboard {
  public:
    bool PutText(const QString& text) override {
        texts << text;
        return true;
    }
    QStringList texts;
};

// Catches every address the program hands to the desktop while it lives, so no real browser or
// mail program ever starts.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    UrlCatcher() {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "Open");
    }
    ~UrlCatcher() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    }
    QList<QUrl> opened;
  public slots:
    void Open(const QUrl& url) { opened << url; }
};

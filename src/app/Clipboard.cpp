#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

class QtClipboard final : public Clipboard {
  public:
    void PutText(const QString& text) override {
        // setText replaces every format the clipboard held with this one text.
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
    }
};

}  // namespace

Clipboard& SystemClipboard() {
    static QtClipboard clipboard;
    return clipboard;
}

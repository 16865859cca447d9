#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

class QtClipboard final : public Clipboard {
  public:
    bool PutText(const QString& text) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard) return false;
        // setText replaces every format the clipboard held with this one text. The window system
        // may still keep the clipboard from the program (an X server that refuses the selection,
        // a Wayland compositor without a data device): what the clipboard holds now tells.
        clipboard->setText(text);
        return clipboard->text() == text;
    }
};

}  // namespace

Clipboard& SystemClipboard() {
    static QtClipboard clipboard;
    return clipboard;
}

#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <array>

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

QString ClipboardText(QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return {};
    static std::array<bool, 3> nothing{};  // by mode: known to hold no text
    static const bool watching = [clipboard] {
        QObject::connect(clipboard, &QClipboard::changed, clipboard,
                         [](QClipboard::Mode changed) { nothing[changed] = false; });
        return true;
    }();
    Q_UNUSED(watching);
    if (nothing[mode]) return {};
    const QMimeData* data = clipboard->mimeData(mode);
    const QStringList formats = data ? data->formats() : QStringList();
    const bool text = std::any_of(formats.cbegin(), formats.cend(), [](const QString& format) {
        return format.startsWith(QLatin1String("text/plain"));
    });
    if (!text) {
        nothing[mode] = true;
        return {};
    }
    data = clipboard->mimeData(mode);
    return data ? data->text() : QString();
}

QString PastedText(const QMimeData& data) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        for (QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
            if (clipboard->mimeData(mode) == &data) return ClipboardText(mode);
        }
    }
    return data.text();
}

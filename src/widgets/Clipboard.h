// Пигмик — where copied texts go. The program talks to this small interface so that tests can put
// a stand-in in place of the system clipboard.
#pragma once

#include <QClipboard>
#include <QString>

class QMimeData;

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Replaces whatever the clipboard held with the text alone, as plain text. False when the
    // clipboard did not take the text.
    virtual bool PutText(const QString& text) = 0;
};

// The desktop's clipboard (the CLIPBOARD selection on X11).
Clipboard& SystemClipboard();

// The clipboard's plain text, for a paste. The owner is asked for its formats once and for the
// text only when it offers one, so an owner that never answers costs one time-out and gives
// nothing; until the clipboard changes hands the program then knows there is nothing to paste
// and asks no more.
QString ClipboardText(QClipboard::Mode mode = QClipboard::Clipboard);

// The plain text of a paste or a drop: the clipboard's as above when the data is the
// clipboard's, the data's own otherwise.
QString PastedText(const QMimeData& data);

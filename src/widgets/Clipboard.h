// Пигмик — where copied texts go. The program talks to this small interface so that tests can put
// a stand-in in place of the system clipboard.
#pragma once

#include <QString>

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Replaces whatever the clipboard held with the text alone, as plain text. False when the
    // clipboard did not take the text.
    virtual bool PutText(const QString& text) = 0;
};

// The desktop's clipboard (the CLIPBOARD selection on X11).
Clipboard& SystemClipboard();

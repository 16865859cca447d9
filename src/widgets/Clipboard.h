// Пигмик — where copied texts go. The program talks to this small interface so that tests can put
// a stand-in in place of the system clipboard.
#pragma once

#include <QString>

class QClipboard;
class QImage;

class QClipboard;
class QImage;

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Replaces whatever the clipboard held with the text alone, as plain text. False when the
    // clipboard did not take the text.
    virtual bool PutText(const QString& text) = 0;
};

// The desktop's clipboard (the CLIPBOARD selection on X11).
Clipboard& SystemClipboard();

// Replaces whatever the clipboard held with the image. Other programs that ask for it in a file
// format (clipboard managers ask for PNG the moment it arrives) get it encoded on a worker
// thread, and the program goes on answering the user meanwhile: a large screen takes seconds.
void PutImage(QClipboard& clipboard, const QImage& image);

// Replaces whatever the clipboard held with the image. Another program that asks for it as PNG
// (clipboard managers do so the moment it arrives) gets it encoded on a worker thread, and the
// program goes on answering the user meanwhile (ImageHandOver.cpp).
void PutImage(QClipboard& clipboard, const QImage& image);

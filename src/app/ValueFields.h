// Пигмик — the four value fields under the colour views: a decimal or hexadecimal value typed
// and entered with Enter, and a double click that copies a field's text and flashes "Ok".
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <initializer_list>

#include "ColorValue.h"

class Clipboard;
class Form1;

class ValueFields : public QObject {
    Q_OBJECT
  public:
    // Connects the handlers to Form1's Text2 fields and Timer2.
    explicit ValueFields(Form1& form);

    void Text2_KeyUp(int index, int key);
    void Text2_DblClick(int index);
    void Timer2_Timer();

    // The refresh has written new texts into these fields; a flash that ends later shows them.
    void Rewritten(std::initializer_list<int> fields);

    // Where copied texts go; the system clipboard unless a test puts a stand-in here.
    void SetClipboard(Clipboard& clipboard) { clipboard_ = &clipboard; }

    // The colour last read from a value field on Enter, after clamping.
    ColorValue EnteredColor = 0;
    // The last hexadecimal entry, filled on the left with zeros to six characters.
    QString PaddedHex;
    // The field last double-clicked, and the text it shows again when its flash ends.
    std::int16_t FlashIndex = 0;
    QString SavedText;

  private:
    bool Flashing(int index) const;
    void EndFlash();

    Form1& form_;
    Clipboard* clipboard_;
};

// Пигмик — the floating preview: a sample text in the colours being chosen.
#pragma once

#include <QTextEdit>
#include <QWidget>

#include "ColorValue.h"

class Form3 : public QWidget {
    Q_OBJECT
public:
    Form3();

    // The sample's colours. Whoever sets the sample's background sets the grip's in the same
    // step, so the grip is told apart only by its pointer.
    ColorValue Text1BackColor() const;
    ColorValue Text1ForeColor() const;
    ColorValue Text2BackColor() const;
    void SetText1BackColor(ColorValue color);
    void SetText1ForeColor(ColorValue color);
    void SetText2BackColor(ColorValue color);

    QTextEdit* Text1 = nullptr;  // the sample
    QTextEdit* Text2 = nullptr;  // the resize grip, above the sample
};

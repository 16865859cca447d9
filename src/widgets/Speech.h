// Пигмик — short spoken confirmations for a screen reader.
//
// A screen reader speaks what changes on the object that has the focus and ignores the rest. The
// toolkit's bridge sends a description change as a reference to the object rather than as its
// words, which the reader cannot speak; Say sends the words themselves, on the focused object
// (the focused part of a control, such as a grid's cell), once the event being handled is over,
// so that the reader has followed any focus change the same event made first.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>

#include "ColorValue.h"

class QObject;
class QWidget;

// Says words about the focused object. Several calls while one event is handled say the last one
// only; nothing happens while no screen reader listens, or while a HoldSpeech lives.
void Say(const QString& words);

// Whether Say would be heard now: a screen reader listens and no HoldSpeech lives. Lets a caller
// skip making words that nobody would hear, as on every step of a drag.
bool Listening();

// Whether a screen reader listens, held speech or not: what a reader may read at any moment,
// such as a description, is kept up to date only then.
bool ReaderPresent();

// Calls tell whenever a screen reader starts to listen, for as long as owner lives, so that what
// was left out of date while none listened is brought up to date.
void OnReaderArrival(QObject* owner, std::function<void()> tell);

// A place in a picture and the colour there: "120, 42: 009FDB".
QString PlaceWords(QPoint pixel, ColorValue colour);

// A colour as it is said: "FF7F50, коралл" — the hexadecimal value, then the Russian name, or the
// web name when it has no Russian one.
QString ColourWords(ColorValue colour);

// Keeps Say quiet while it lives: a slider's step is told by the slider's own level.
class HoldSpeech {
  public:
    HoldSpeech();
    ~HoldSpeech();
    HoldSpeech(const HoldSpeech&) = delete;
    HoldSpeech& operator=(const HoldSpeech&) = delete;
};

// Holds back the text, selection and caret events of a line edit while it lives. Around a focus
// change: the select-all on Tab comes before the focus itself, and a reader would read the field
// once for the selection and again for the focus; the deselection on leaving would be read as
// "nothing selected" over the next control. Around a refresh that rewrites the focused field:
// the new colour is said whole (Say), and the rewritten text would be read before it.
class QuietField {
  public:
    explicit QuietField(QWidget* field);
    ~QuietField();
    QuietField(const QuietField&) = delete;
    QuietField& operator=(const QuietField&) = delete;

  private:
    bool holds_ = false;  // false inside another one, which lets go
};

// A QuietField round the focus changes of a control that hands its focus events to a line edit of
// its own (an editable combo box): its focus changes go out without the line edit's selection
// events.
void QuietOnFocus(QWidget* control, QWidget* field);

// Tests hear what would be said here instead (an empty function restores the reader).
void SetSpeechListener(std::function<void(const QString&)> listener);

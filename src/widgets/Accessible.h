// src/widgets — the widget kit every window is built from, accessibility and speech.
// Пигмик — what a screen reader is told about the program's own controls, and the keys that a
// plain Qt widget does not give them.
//
// Qt's bridge asks a factory for each object's interface. Ours answers for the sliders (read as
// the level the user means), for widgets given a role of their own (links, exclusive pairs, the
// preview's grip, the top-level windows) and for labels read as text; every other object keeps
// Qt's own interface.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <functional>

class QAbstractButton;
class ClickLabel;
class QKeyEvent;
class QLabel;
class QWidget;

// Installs the program's factory; later calls do nothing. The main window and About call it
// before they build their controls, so no interface is made before the factory is there; the
// preview, the capture windows and the font chooser are made after the main window.
void InstallAccessibility();

// Drops the interface Qt may have made for an object before it got its role here, so that
// the next question gets the program's.
void ForgetAccessible(QObject* object);

// A factory for objects of one subsystem, asked before the program's own rules; nullptr for
// objects it does not serve.
void AddAccessibleFactory(std::function<QAccessibleInterface*(QObject*)> factory);

// Gives a widget another role than Qt's: a top-level window as a frame or dialog, a push-like
// button as a radio button or a toggle, the preview's grip as a grip (no text to edit).
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

// A label read as a paragraph of text (its plain text), with a text interface.
void ReadAsText(QLabel* label);

// A ClickLabel that acts as a link: the focus by Tab, Enter or Space clicks it, the link role and
// the address as its description.
void MakeLink(ClickLabel* clickLabel, const QString& address);

// The keys that move a place in a picture by pixels: an arrow one pixel, with Shift ten; a null
// point for any other key. Space, Enter and keypad Enter pick there.
QPoint ArrowStep(const QKeyEvent& key);
bool IsPickKey(const QKeyEvent& key);

// Enter and keypad Enter press the button as Space does.
void PressOnEnter(QAbstractButton* button);

// A QWidget-based interface with a fixed role; buttons keep their checked state and press.
class RoleAccessible : public QAccessibleWidget {
  public:
    RoleAccessible(QWidget* widget, QAccessible::Role role);
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;
};

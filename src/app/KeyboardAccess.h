// Пигмик — the main window by keyboard and by screen reader: the Tab order, Enter on buttons,
// names that hold each visible caption, descriptions, the keyboard in the swatch grid and the
// palette, and the current colour told after every change.
#pragma once

class Form1;

// Run once the controls are built, before the window is shown.
void MakeKeyboardAccessible(Form1& form);

// Puts the current colour (hexadecimal value and names) into the main window's description, and
// says it on the focused control ("FF7F50, коралл") unless a slider step holds speech back.
void AnnounceColour(Form1& form);

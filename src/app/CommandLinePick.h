// Пигмик — "pigmik --pick": the capture of "Захват" alone, without the main window, its colour
// printed on standard output for a script or a keyboard shortcut.
#pragma once

#include "CommandLine.h"

// For --pick --copy, before anything else starts: the program splits in two. The caller (a
// shell, a shortcut) waits for the first part only, which ends with the pick's status; the
// second runs the capture and, once the colour is printed and on the clipboard, lets the caller
// go and serves the clipboard until another program takes it over, as a window system's
// clipboard needs a living owner. Without the split (fork refused) the whole program serves.
void SplitForClipboard();

// Runs the capture and the event loop; returns the exit status (kPicked, kNotPicked). Needs the
// application object.
int PickFromScreen(const CommandLine& line);

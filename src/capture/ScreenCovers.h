// Пигмик — the capture window where the window system will not let a window be placed (native
// Wayland): the snapshot is shown full screen on every screen, each screen its own part of it.
#pragma once

class Form2;

// Shows Form2 full screen on the primary screen with its part of the snapshot, and a cover on
// every other screen. A press on any of them picks from Form2's picture; Escape cancels; the
// covers hide when Form2 does.
void ShowOnEveryScreen(Form2& form2);

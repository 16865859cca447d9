// src/platform — which desktop this is, and what only it can do: X server, portal, placement.
// Пигмик — a window shown in the middle of the screen, frame and title bar included.
#pragma once

class QWidget;

// Shows a top-level window centred on the primary screen's free area. A window manager puts its
// frame around the window only once it is on screen; the window is then centred again, frame
// included, once, when that frame first shows. Without a window manager it does not move again.
void ShowCentredOnScreen(QWidget& window);

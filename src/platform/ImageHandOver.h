// Пигмик — a picture put on the clipboard without holding up the program.
#pragma once

class QClipboard;
class QImage;

// Replaces whatever the clipboard held with the image. Another program that asks for it as PNG
// (clipboard managers do so the moment it arrives) gets it encoded on a worker thread, and the
// program goes on answering the user meanwhile: on X11 the request waits for the worker; on
// Wayland, where the toolkit answers at once, the image takes the clipboard once its PNG is made
// (ClipboardPng.h).
void PutImage(QClipboard& clipboard, const QImage& image);

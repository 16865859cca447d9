// Пигмик — the toolkit's image-format plug-ins, loaded ahead of the first picture.
#pragma once

// The first picture read by file name (the window icon, the style's frame picture) makes the
// toolkit ask every image-format plug-in whether it reads the file, which loads them all, the
// JPEG library with them. Called while fontconfig's set-up runs on its own thread, the loading
// is off the start-up's critical path.
void LoadImageFormatPlugins();

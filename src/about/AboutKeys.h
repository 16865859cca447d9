// src/about — the About window and the web links it opens.
// Пигмик — the About window by keyboard and by screen reader: Escape closes it, the links take
// the focus and open with Enter or Space, the story and the lead-in lines read as text.
#pragma once

class about;

void MakeAboutAccessible(about& window);

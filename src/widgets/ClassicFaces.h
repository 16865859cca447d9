// Пигмик — the classic faces the windows ask for ("MS Sans Serif", "Courier New",
// "Times New Roman"), found once.
#pragma once

#include <QFont>

// `font` asking for the face it would come out in. A font whose faces the system lacks makes
// fontconfig search for a stand-in on every request (each size, each text run's script); the
// face found here is asked for by its own name, which needs no search. The first of
// font.families() the system has is taken as it is, and a list with none of them is searched
// once per list: what the search finds, a user's own aliases included, is kept for the run.
QFont WithClassicFace(QFont font);

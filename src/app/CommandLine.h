// src/app — start-up, the command line and the main window with its refresh cycle and value fields.
// Пигмик — what the command line asks for. Read before the toolkit starts, so that --help,
// --version and a mistake are answered without a display.
#pragma once

#include <string>

#include "ColorForms.h"

struct CommandLine {
    enum class Action {
        Run,      // the main window
        Help,     // the usage text on standard output
        Version,  // the version line on standard output
        Pick,     // a capture alone, its colour printed
        Refuse,   // a mistake: `complaint` on standard error, status 2
    };
    Action action = Action::Run;
    ColorForm form = ColorForm::Hex;  // how --pick prints the colour
    bool copy = false;                // --pick also puts the printed text on the clipboard
    std::string complaint;            // one line, without its line end
};

// Reads the arguments after the program's name. The first mistake wins over everything else;
// then --help over --version over --pick.
CommandLine ReadCommandLine(int argc, const char* const argv[]);

// The texts of --help and --version, each ending with a line end.
const char* UsageText();
const char* VersionText();

// Exit statuses of "pigmik --pick" and of a mistake on the command line.
inline constexpr int kPicked = 0;
inline constexpr int kNotPicked = 1;
inline constexpr int kBadCommandLine = 2;

/*
 * Turns the program's arguments into one CommandLine without starting the toolkit. One pass over
 * argv sets flags and the pick settings, returning a refusal at the first unknown or malformed
 * argument; afterwards the flags are ranked help, version, pick. The usage and version texts are
 * fixed strings, the version taken from a build-time macro.
 */
#include "CommandLine.h"

#include <optional>
#include <string_view>

#ifndef PIGMIK_VERSION
#error "PIGMIK_VERSION comes from the build"
#endif

namespace {

constexpr std::string_view kFormatOption = "--format";
constexpr const char* kForms = "hex, decimal, web или ru";

// Wraps a quoted argument in the guillemets the messages use.
std::string Quoted(std::string_view text) {
    return "«" + std::string(text) + "»";
}

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const argv[]) {
    CommandLine line;
    bool help = false, version = false, pick = false;
    std::optional<std::string> pickOption;  // the first option that needs --pick
    // Sets the Refuse action and the prefixed message, then returns a copy of line, so each error
    // path can end parsing with a single return.
    auto refuse = [&line](std::string complaint) {
        line.action = CommandLine::Action::Refuse;
        line.complaint = "Пигмик: " + std::move(complaint);
        return line;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--pick") {
            pick = true;
        } else if (arg == "--copy") {
            line.copy = true;
            // Only the first of --copy or --format is kept, so the later complaint names whichever
            // came first: for "--format web --copy" it names --format.
            if (!pickOption) pickOption = std::string(arg);
        } else if (arg == kFormatOption || arg.starts_with("--format=")) {
            std::string_view word;
            if (arg == kFormatOption) {
                // --format as the last argument has no word after it, so it is refused instead of
                // reading past argv.
                if (i + 1 >= argc)
                    return refuse("после --format нужна форма: " + std::string(kForms) + ".");
                word = argv[++i];
            } else {
                // For "--format=web" the word starts after the option and its equals sign, giving
                // "web".
                word = arg.substr(kFormatOption.size() + 1);
            }
            const std::optional<ColorForm> form = ColorFormNamed(word);
            if (!form) {
                return refuse("неизвестная форма " + Quoted(word) + " для --format: нужна " +
                              kForms + ".");
            }
            line.form = *form;
            if (!pickOption) pickOption = std::string(kFormatOption);
        } else if (arg.size() > 1 && arg.front() == '-') {
            return refuse("неизвестный параметр " + Quoted(arg) + ". Справка: pigmik --help");
        } else {
            return refuse("лишний аргумент " + Quoted(arg) + ". Справка: pigmik --help");
        }
    }
    // Help and version win over a pairing mistake: "--help --copy" gives the usage text rather
    // than refusing --copy.
    if (help) {
        line.action = CommandLine::Action::Help;
    } else if (version) {
        line.action = CommandLine::Action::Version;
    } else if (pick) {
        line.action = CommandLine::Action::Pick;
    } else if (pickOption) {
        return refuse("параметр " + Quoted(*pickOption) + " действует только вместе с --pick.");
    }
    return line;
}

const char* UsageText() {
    return "Использование: pigmik [--pick [--format ФОРМА] [--copy]]\n"
           "Пигмик — подбор цвета для веб-страниц и программ.\n"
           "Без параметров открывает главное окно.\n"
           "\n"
           "  --pick           взять цвет с экрана и напечатать его, не открывая главного\n"
           "                   окна: нажатие кнопки мыши, Пробел или Enter берёт цвет,\n"
           "                   Escape отменяет\n"
           "  --format ФОРМА   в каком виде напечатать цвет:\n"
           "                     hex      шесть шестнадцатеричных цифр RRGGBB\n"
           "                              (по умолчанию)\n"
           "                     decimal  десятичное значение, синий в старшем байте\n"
           "                     web      английское название цвета\n"
           "                     ru       русское название цвета\n"
           "                   у цвета без названия печатается пустая строка\n"
           "  --copy           положить напечатанный текст и в буфер обмена\n"
           "  -h, --help       показать эту справку и выйти\n"
           "  --version        показать версию и выйти\n"
           "\n"
           "Код возврата: 0 — цвет взят; 1 — захват отменён или невозможен;\n"
           "2 — ошибка в параметрах.\n";
}

const char* VersionText() {
    return "Пигмик ver. " PIGMIK_VERSION "\n";
}

#include "host/app/options.h"

#include "host/issue/issue_builder.h"

#include <charconv>

namespace host {

const char CELLVIEW_USAGE[] =
    R"(usage: cellview [--terminal | --window [--aspect] [--scale N]] [--width N] [FILE... | FOLDER]
       cellview --exe OUT.EXE [--force] [--width N] FILE... | FOLDER

Shows the viewer running on a simulated PC, in real time: the issue built
into it, or the art files named (ANSI art, plain CP437 text, UTF-8 ANSI,
binary text, XBin, ADF, IDF, Tundra, PCBoard, Avatar, and packs: .zip .lha
.lzh .arj .rar .7z), or the art files under a folder (.ans .ice .asc .txt
.nfo .diz .bin .xb .adf .idf .tnd .pcb .avt and packs), subfolders walked,
sorted by name, in a menu of their own. One file opens as a page at once.
A file that is not art is left out and said at the end. A folder with an
issue.manifest is an issue folder: its entries, labels and options, and
its own menu image if it names one, as the manifest says.

--exe writes the same issue into a DOS executable (a 386 with a VGA) that
shows it as this viewer does, without a compiler: the DOS program is built
into cellview.

  --terminal   in this terminal (the default), in 24-bit colour where
               COLORTERM says truecolor or 24bit, else in 256 colours; the
               terminal needs cursor addressing, a UTF-8 locale and at
               least 80x25 characters, and 50 rows to show 80x50 text whole
  --window     in a window, 720x400 pixels times a whole number; scaled by
               the graphics card where SDL's renderer has one, else drawn
               into the window's own pixels, only where the picture changed,
               on X11 in an image of its own through which a page scrolls
               without copying (CELLVIEW_WINDOW_DRAWING=texture, =surface or
               =surface-copies, SDL's pixels with the lines copied, chooses)
  --aspect     the window at 4:3, the shape a VGA monitor gives 720x400
  --scale N    window pixels per VGA pixel (default: as large as fits)
  --width N    read art that does not say its width (binary text without
               SAUCE, 160 columns by default) N columns wide, 1 to 1024
  --exe FILE   write a DOS executable of the art instead of showing it
  --force      let --exe replace an existing file
  --help       this text
  --version    the version of cellview

Keys go to the PC as a PC keyboard would send them: arrows, Home, End,
Page Up, Page Down, Enter, Esc. Esc on the menu quits. A page wider than
the screen pans with Left and Right; a menu of more than 42 entries goes on
over further screens, Right from its second column to the next one. In the terminal,
Ctrl+C twice quits at any time and Ctrl+Z suspends.

While a page scrolls by half a text row, the terminal shows block art
moved by half a row in half blocks and text moved by whole rows.
)";

namespace {

constexpr unsigned LARGEST_SCALE = 16;

} // namespace

ParsedCellviewOptions parse_cellview_options(const std::vector<std::string>& arguments)
{
    ParsedCellviewOptions parsed;
    CellviewOptions& options = parsed.options;
    bool terminal_asked = false;
    const auto fail = [&parsed](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    // --help and --version answer alone: anything beside them is a
    // mistake the user should hear of, not something quietly ignored.
    for (const std::string& argument : arguments) {
        if (argument != "--help" && argument != "-h" && argument != "--version") continue;
        if (arguments.size() > 1) return fail(argument + " takes nothing else on the command line");
        parsed.help = argument != "--version";
        parsed.version = argument == "--version";
        return parsed;
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--terminal") {
            terminal_asked = true;
        } else if (argument == "--window") {
            options.display = CellviewOptions::Display::Window;
        } else if (argument == "--aspect") {
            options.aspect = true;
        } else if (argument == "--scale") {
            if (i + 1 == arguments.size()) return fail("--scale needs a number");
            const std::string& value = arguments[++i];
            unsigned scale = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
            if (error != std::errc() || end != value.data() + value.size() || scale < 1 ||
                scale > LARGEST_SCALE)
                return fail("--scale takes a whole number from 1 to " + std::to_string(LARGEST_SCALE) +
                            ", not '" + value + "'");
            options.scale = scale;
        } else if (argument == "--exe") {
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) return fail("--exe needs a file name");
            if (!options.exe_path.empty()) return fail("--exe is given twice");
            options.exe_path = arguments[++i];
        } else if (argument == "--width") {
            if (i + 1 == arguments.size()) return fail("--width needs a number");
            const std::string& value = arguments[++i];
            const std::optional<int> width = issue::parse_width(value);
            if (!width)
                return fail("--width takes a whole number from 1 to " +
                            std::to_string(issue::WIDTH_OPTION_MAX) + ", not '" + value + "'");
            options.width = *width;
        } else if (argument == "--force") {
            options.force = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return fail("unknown option " + argument);
        } else {
            options.art_paths.push_back(argument);
        }
    }
    const bool window = options.display == CellviewOptions::Display::Window;
    if (options.force && options.exe_path.empty()) return fail("--force goes with --exe");
    if (!options.exe_path.empty()) {
        if (terminal_asked || window || options.aspect || options.scale != 0)
            return fail(
                "--exe writes a file and shows nothing: no --terminal, --window, --aspect or --scale");
        if (options.art_paths.empty()) return fail("--exe needs the art files or the folder to write");
    }
    if (terminal_asked && window) return fail("--terminal and --window exclude each other");
    if (!window && (options.aspect || options.scale != 0))
        return fail("--aspect and --scale are for --window");
    return parsed;
}

} // namespace host

#include "host/snapshot/options.h"

#include <charconv>

namespace host {

namespace {

const char* const USAGE_AFTER_NAME =
    " [--keys SCRIPT] [--frame N] [--png FILE] [--cells FILE] [FILE... | FOLDER]\n"
    "Runs the viewer on the simulated PC with no one watching and writes what the\n"
    "screen shows at the start of frame N (70 frames a second): the issue built in,\n"
    "or one built from the art files or the folder named after the options, as\n"
    "cellview FILE... shows it (one file opens as a page at frame 1).\n"
    "  --keys SCRIPT  keys to press, e.g. \"Down@10 Down@30 Enter@50\": NAME@F taps the\n"
    "                 key at frame F, +NAME@F presses it, -NAME@F releases it; NAME is\n"
    "                 Esc, Enter, Tab, Up, Down, Left, Right, Home, End, PgUp, PgDn or\n"
    "                 a scan code such as 0x48; F is at most 1000000\n"
    "  --frame N      the frame to capture, 1 to 1000000 (default 100)\n"
    "  --png FILE     the picture, 720 pixels wide by the displayed scan lines\n"
    "  --cells FILE   the screen as text:\n"
    "                   one line per text row of the mode (25 or 50) of 80 cells\n"
    "                   \"cc:aa\", character and attribute in lower-case hex, counted\n"
    "                   from the start address and separated by spaces; then\n"
    "                   rows N              the number of text rows\n"
    "                   dac5 RR GG BB       DAC register 5, 6-bit values in hex\n"
    "                   preset_row_scan N   the CRTC's preset row scan\n"
    "                   pel_panning N       the attribute controller's panning (8: none)\n"
    "  --help         this text\n"
    "At least one of --png and --cells is needed. Exit status: 0 written, 1 the\n"
    "program ended before frame N or a file could not be written, 2 bad arguments.\n";

bool parse_frame(const std::string& text, uint64_t& frame)
{
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, frame);
    return !text.empty() && fault == std::errc() && stop == end && frame >= 1 && frame <= LAST_SCRIPT_FRAME;
}

} // namespace

std::string snapshot_usage(const std::string& name)
{
    return "usage: " + name + USAGE_AFTER_NAME;
}

ParsedSnapshotOptions parse_snapshot_options(const std::vector<std::string>& arguments)
{
    ParsedSnapshotOptions parsed;
    bool keys_given = false;
    bool frame_given = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help") {
            parsed.help = true;
            return parsed;
        }
        if (option.empty() || option[0] != '-' || option == "-") {
            parsed.options.art_paths.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                                            arguments.end());
            break;
        }
        if (option != "--keys" && option != "--frame" && option != "--png" && option != "--cells") {
            parsed.error = "unknown option " + option;
            return parsed;
        }
        if (i + 1 == arguments.size()) {
            parsed.error = option + " needs a value";
            return parsed;
        }
        const std::string& value = arguments[++i];
        bool repeated = false;
        if (option == "--keys") {
            const ParsedScript script = parse_key_script(value);
            if (!script.error.empty()) {
                parsed.error = "bad key script: " + script.error;
                return parsed;
            }
            parsed.options.keys = script.events;
            repeated = keys_given;
            keys_given = true;
        } else if (option == "--frame") {
            if (!parse_frame(value, parsed.options.frame)) {
                parsed.error = "--frame needs a whole number from 1 to " + std::to_string(LAST_SCRIPT_FRAME) +
                               ", not " + value;
                return parsed;
            }
            repeated = frame_given;
            frame_given = true;
        } else {
            std::string& path = option == "--png" ? parsed.options.png_path : parsed.options.cells_path;
            repeated = !path.empty();
            path = value;
            if (path.empty()) {
                parsed.error = option + " needs a file name";
                return parsed;
            }
        }
        if (repeated) {
            parsed.error = option + " is given twice";
            return parsed;
        }
    }
    if (parsed.options.png_path.empty() && parsed.options.cells_path.empty()) {
        parsed.error = "nothing to write: give --png FILE, --cells FILE or both";
    }
    return parsed;
}

} // namespace host

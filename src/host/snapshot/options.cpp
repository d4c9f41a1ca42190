/*
 * Turns the snapshot command line into a set of options or a single error text. The arguments are
 * read once from left to right, each checked as it comes, and the first fault ends the reading.
 * Rules that span several options, such as what goes with --whole, are checked after that by
 * conflict, which is told separately whether --keys and --frame were given. The usage text joins
 * the command's name to a fixed body, so the limits quoted in that body must be kept in step with
 * the constants.
 */
#include "host/snapshot/options.h"

#include <charconv>

namespace host {

namespace {

// What follows the usage lines, which name the command as it was started.
const char* const USAGE_BODY =
    "Runs the viewer on the simulated PC with no one watching and writes what the\n"
    "screen shows at the start of frame N (70 frames a second): the issue built in,\n"
    "or one built from the art files or the folder named after the options, as\n"
    "cellview FILE... shows it (one file opens as a page at frame 1).\n"
    "  --keys SCRIPT  keys to press, e.g. \"Down@10 Down@30 Enter@50\": NAME@F taps the\n"
    "                 key at frame F, +NAME@F presses it, -NAME@F releases it; NAME is\n"
    "                 Esc, Enter, Tab, Up, Down, Left, Right, Home, End, PgUp, PgDn or\n"
    "                 a scan code such as 0x48; F is at most 1000000\n"
    "  --frame N      the frame to capture, 1 to 1000000 (default 100)\n"
    "  --png FILE     the picture, 720 pixels wide by the displayed scan lines, times\n"
    "                 the scale\n"
    "  --cells FILE   the screen as text:\n"
    "                   one line per text row of the mode (25 or 50) of 80 cells\n"
    "                   \"cc:aa\", character and attribute in lower-case hex, counted\n"
    "                   from the start address and separated by spaces; then\n"
    "                   rows N              the number of text rows\n"
    "                   dac5 RR GG BB       DAC register 5, 6-bit values in hex\n"
    "                   preset_row_scan N   the CRTC's preset row scan\n"
    "                   pel_panning N       the attribute controller's panning (8: none)\n"
    "  --scale N      every pixel of the picture N pixels wide and high, 1 to 4\n"
    "  --thumbnail WIDTH\n"
    "                 the picture scaled down to WIDTH pixels across (1 to 4096) and\n"
    "                 as much less high, each pixel the average of those it covers;\n"
    "                 a picture no wider is written as it is\n"
    "  --whole        the whole page of each file instead of a screen, every row, as\n"
    "                 the VGA draws it: 9 dots by 16 lines a character (8 lines for art\n"
    "                 shown in 80x50) or the art's own font, in the BIOS palette or the\n"
    "                 art's own. With one file OUT is the picture; with several\n"
    "                 files, a folder or a pack OUT is a folder, made if missing, of one\n"
    "                 picture a file, named after the file with .png added, in the\n"
    "                 places of its subfolders and packs; of an issue folder, the files\n"
    "                 its manifest lists, shown as it says\n"
    "  --help         this text\n"
    "At least one of --png and --cells is needed. Exit status: 0 written, 1 the\n"
    "program ended before frame N or a file could not be written, 2 bad arguments.\n";

// Accepts plain decimal digits that fill the whole text: "12x" fails because reading stops before
// the end, and "+5", " 5" and "-1" fail at the first character. A value too large for 64 bits is
// reported by from_chars as a fault. `number` may already hold an out-of-range value when this
// returns false, so callers must not use it then.
bool parse_number(const std::string& text, uint64_t low, uint64_t high, uint64_t& number)
{
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, number);
    return !text.empty() && fault == std::errc() && stop == end && number >= low && number <= high;
}

// A new option with a value must be added here as well as to the chain in parse_snapshot_options.
// There, whatever is not --keys, --frame, --scale or --thumbnail is handled as one of the two file
// names.
bool takes_value(const std::string& option)
{
    return option == "--keys" || option == "--frame" || option == "--png" || option == "--cells" ||
           option == "--scale" || option == "--thumbnail";
}

// What the options ask for together, or why they cannot be done together.
std::string conflict(const SnapshotOptions& options, bool keys_given, bool frame_given)
{
    // Looks at the values, not at whether the options were given: --scale 1 with --thumbnail 200
    // passes, since scale 1 changes nothing.
    if (options.scale > 1 && options.thumbnail_width != 0)
        return "--scale and --thumbnail cannot be used together";
    if (!options.whole) {
        if (options.png_path.empty() && options.cells_path.empty())
            return "nothing to write: give --png FILE, --cells FILE or both";
        // Text cells have no pixel size, so --cells with --scale 2 and no --png is refused rather
        // than the scale being ignored.
        if (options.png_path.empty() && (options.scale > 1 || options.thumbnail_width != 0))
            return "--scale and --thumbnail size the picture: give --png FILE";
        return "";
    }
    // The flags are needed because options.frame holds 100 both by default and after --frame 100.
    if (keys_given || frame_given || !options.cells_path.empty())
        return "--whole draws each file's page, not a screen: --keys, --frame and --cells do not go with it";
    if (options.png_path.empty()) return "--whole needs --png OUT";
    // Without --whole an empty list is fine and means the built-in issue.
    if (options.art_paths.empty()) return "--whole needs the art files or a folder to draw";
    return "";
}

} // namespace

std::string snapshot_usage(const std::string& name)
{
    // As wide as "usage: " and the name together, 15 spaces for snapshot, so that the second line
    // of options starts under the first.
    const std::string indent(std::string("usage: ").size() + name.size(), ' ');
    return "usage: " + name + " [--keys SCRIPT] [--frame N] [--png FILE] [--cells FILE] [--scale N]\n" +
           indent + " [--thumbnail WIDTH] [FILE... | FOLDER]\n       " + name +
           " --whole --png OUT [--scale N | --thumbnail WIDTH] FILE... | FOLDER\n" + USAGE_BODY;
}

ParsedSnapshotOptions parse_snapshot_options(const std::vector<std::string>& arguments)
{
    ParsedSnapshotOptions parsed;
    SnapshotOptions& options = parsed.options;
    bool keys_given = false;
    bool frame_given = false;
    bool scale_given = false;
    bool thumbnail_given = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Takes effect at once, but an error in an earlier argument has already returned by then.
        // After an option that takes a value, --help is read as that value.
        if (option == "--help") {
            parsed.help = true;
            return parsed;
        }
        // The first argument that is not an option ends the options: it and all after it are
        // paths, even those starting with a dash. So "a.ans --frame 5" gives three paths. An empty
        // argument and a lone "-" count as paths too.
        if (option.empty() || option[0] != '-' || option == "-") {
            options.art_paths.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
            break;
        }
        if (option == "--whole") {
            if (options.whole) {
                parsed.error = "--whole is given twice";
                return parsed;
            }
            options.whole = true;
            continue;
        }
        if (!takes_value(option)) {
            parsed.error = "unknown option " + option;
            return parsed;
        }
        // Must come before the step to the next argument, which would otherwise read past the end.
        if (i + 1 == arguments.size()) {
            parsed.error = option + " needs a value";
            return parsed;
        }
        const std::string& value = arguments[++i];
        // Each branch below notes whether its option was seen before, and one check after them
        // reports it.
        bool repeated = false;
        if (option == "--keys") {
            const ParsedScript script = parse_key_script(value);
            if (!script.error.empty()) {
                parsed.error = "bad key script: " + script.error;
                return parsed;
            }
            options.keys = script.events;
            repeated = keys_given;
            keys_given = true;
        } else if (option == "--frame") {
            // The number goes straight into options.frame, even one out of range, but the error
            // returned then keeps it from being used.
            if (!parse_number(value, 1, LAST_SCRIPT_FRAME, options.frame)) {
                parsed.error = "--frame needs a whole number from 1 to " + std::to_string(LAST_SCRIPT_FRAME) +
                               ", not " + value;
                return parsed;
            }
            repeated = frame_given;
            frame_given = true;
        } else if (option == "--scale" || option == "--thumbnail") {
            const bool scale = option == "--scale";
            // Both limits fit in an unsigned, so the narrowing after the check loses nothing.
            const uint64_t high = scale ? LARGEST_SCALE : WIDEST_THUMBNAIL;
            uint64_t number = 0;
            if (!parse_number(value, 1, high, number)) {
                // The value is quoted only up to its first 40 characters, to keep the message
                // short.
                parsed.error = option + " needs a whole number from 1 to " + std::to_string(high) + ", not " +
                               value.substr(0, 40);
                return parsed;
            }
            (scale ? options.scale : options.thumbnail_width) = static_cast<unsigned>(number);
            bool& given = scale ? scale_given : thumbnail_given;
            repeated = given;
            given = true;
        } else {
            std::string& path = option == "--png" ? options.png_path : options.cells_path;
            // The path itself serves as the mark that the option was given. That works because an
            // empty path is refused just below.
            repeated = !path.empty();
            path = value;
            if (path.empty()) {
                parsed.error = option + " needs a file name";
                return parsed;
            }
        }
        // The second value has already replaced the first, which does no harm as the error ends
        // the parse.
        if (repeated) {
            parsed.error = option + " is given twice";
            return parsed;
        }
    }
    // Reached at the end of the arguments or at the first path. An empty text means the options go
    // together.
    parsed.error = conflict(options, keys_given, frame_given);
    return parsed;
}

} // namespace host

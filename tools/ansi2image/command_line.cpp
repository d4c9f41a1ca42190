/*
 * Turns the argument list into either a filled Options or one error message, never both. A single
 * pass collects the options and file names, an option with a value also consuming the argument
 * after it. Only after that pass is the mode chosen and checked against what was collected, so
 * options may come in any order. The first error ends the parsing.
 */
#include "command_line.h"

#include <cstdlib>
#include <utility>

namespace cellview::ansi2image {
namespace {

constexpr long LARGEST_IMAGE_ROWS = 10000;

CommandLine refuse(std::string error)
{
    return CommandLine{std::nullopt, std::move(error)};
}

bool parse_rows(const std::string& text, int& rows)
{
    // Letting only digits through refuses forms that strtol would take, such as "+50" or " 50".
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // Five digits are enough for the limit and cannot overflow a long. "00080" passes as 80, while
    // "000080" is refused for its length.
    if (text.size() > 5) return false;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < 1 || value > LARGEST_IMAGE_ROWS) return false;
    rows = static_cast<int>(value);
    return true;
}

} // namespace

const char USAGE[] = "usage: ansi2image [--cpp OUT.cpp] [--bin OUT.bin] MENU.ans PAGE0.ans ... PAGE13.ans\n"
                     "       ansi2image --rows N [--menu] [--bin OUT.bin] FILE.ans\n"
                     "       ansi2image --folder DIR [--cpp OUT.cpp] [--bin OUT.bin]\n"
                     "The first form checks the menu and the fourteen pages and writes them, back to back,\n"
                     "as the content image; the second checks one image of N rows (with --menu, also the\n"
                     "menu's rules); the third builds the issue folder DIR from its manifest, which\n"
                     "must agree with the program's item table. Exit status: 0 done, 1 a file breaks a rule, "
                     "2 wrong arguments.\n";

CommandLine parse_command_line(const std::vector<std::string>& arguments, size_t content_files)
{
    Options options;
    bool rows_given = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool takes_value =
            argument == "--cpp" || argument == "--bin" || argument == "--rows" || argument == "--folder";
        // Tested before any branch reads arguments[++i], which keeps those reads inside the list.
        if (takes_value && i + 1 == arguments.size()) return refuse(argument + " needs a value");
        if (argument == "--cpp" || argument == "--bin") {
            // A non-empty path doubles as the mark that the option was already given, which is why
            // an empty value has to be refused below.
            std::string& path = argument == "--cpp" ? options.cpp_path : options.bin_path;
            if (!path.empty()) return refuse(argument + " is given twice");
            // The value is taken whatever it looks like: "--cpp --bin" names an output file
            // "--bin".
            path = arguments[++i];
            if (path.empty()) return refuse(argument + " needs a file name");
        } else if (argument == "--rows") {
            if (rows_given) return refuse("--rows is given twice");
            rows_given = true;
            if (!parse_rows(arguments[++i], options.rows)) {
                return refuse("--rows needs a number of rows from 1 to " +
                              std::to_string(LARGEST_IMAGE_ROWS));
            }
        } else if (argument == "--folder") {
            if (!options.folder.empty()) return refuse("--folder is given twice");
            options.folder = arguments[++i];
            if (options.folder.empty()) return refuse("--folder needs a folder");
        } else if (argument == "--menu") {
            // Unlike the options with a value, this one may be repeated without an error.
            options.menu = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            // A lone "-" is too short for this test and counts as a file name, as does an empty
            // argument.
            return refuse("unknown option " + argument);
        } else {
            options.files.push_back(argument);
        }
    }

    if (!options.folder.empty()) {
        options.mode = Mode::IssueFolder;
        if (rows_given || options.menu || !options.files.empty())
            return refuse("--folder takes the art from the folder's manifest alone");
    } else if (rows_given) {
        options.mode = Mode::SingleImage;
        if (!options.cpp_path.empty()) return refuse("--cpp writes the whole content image, not one image");
        if (options.files.size() != 1) return refuse("--rows takes exactly one art file");
    } else {
        // The mode is still ContentImage here. The exact count matters because main pairs each
        // file with an image format by its index.
        if (options.menu) return refuse("--menu goes with --rows");
        if (options.files.size() != content_files) {
            return refuse("the content image takes " + std::to_string(content_files) +
                          " art files (the menu, then each page), not " +
                          std::to_string(options.files.size()));
        }
    }
    return CommandLine{options, {}};
}

} // namespace cellview::ansi2image

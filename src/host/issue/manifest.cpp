/*
 * Turns the text of a manifest into a title, an optional menu file and a list of entries,
 * collecting errors instead of stopping at the first. The text is cut into lines, which one parser
 * object takes in order, since what a line may be depends on those before it: title, then menu,
 * then entries. Each piece cut from a line carries its column along, so that a message can point
 * at the exact word. Handing out the result at the end empties the parser, so one parser serves
 * one manifest.
 */
#include "host/issue/manifest.h"
#include "pc_facts/text_mode.h"

#include "host/issue/message_text.h"

#include <charconv>

namespace host::issue {
namespace {

constexpr int TALLEST_PAGE = 255;
constexpr int NARROWEST_BAR = 3; // a blank each side of a label of at least one cell
// What editors on some systems put before UTF-8 text.
constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// A piece of a line and the 1-based column it starts at.
struct Field {
    std::string text;
    int column;
};

// A carriage return is not counted as blank, so parse_manifest has to take it off before a line
// gets here.
bool is_space(char c)
{
    return c == ' ' || c == '\t';
}

Field trimmed(const std::string& line, size_t begin, size_t end)
{
    while (begin < end && is_space(line[begin]))
        ++begin;
    while (end > begin && is_space(line[end - 1]))
        --end;
    // For a blank piece `begin` has reached `end`, so the text is empty and the column is the one
    // just past the blanks. Columns count bytes: a tab is one, a UTF-8 letter may be several.
    return Field{line.substr(begin, end - begin), static_cast<int>(begin) + 1};
}

// `line` cut at each `separator`, every piece trimmed.
std::vector<Field> split(const std::string& line, char separator, size_t begin, size_t end)
{
    std::vector<Field> fields;
    size_t start = begin;
    // Runs one step past the last character so that `end` closes the final piece as a separator
    // would. There is thus at least one piece, and "a||b" gives three, the middle one empty.
    for (size_t at = begin; at <= end; ++at) {
        if (at == end || line[at] == separator) {
            fields.push_back(trimmed(line, start, at));
            start = at + 1;
        }
    }
    return fields;
}

std::vector<Field> words(const Field& field)
{
    std::vector<Field> found;
    for (Field& word : split(field.text, ' ', 0, field.text.size())) {
        if (word.text.empty()) continue;
        // The split counted from the start of the field's own text, so the field's place in the
        // line is added. With "rows 49" at column 13, "49" is at 6 in the field and at 6 + 13 - 1
        // = 18 in the line.
        word.column += field.column - 1;
        found.push_back(word);
    }
    return found;
}

std::optional<int> number(const std::string& text, int lowest, int highest)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "49x" stops early, an empty text or one too big for an
    // int gives an error, and all are refused like a value out of range.
    if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

class ManifestParser {
  public:
    explicit ManifestParser(std::string name) : name_(std::move(name)) {}

    void line(const std::string& text, int row)
    {
        row_ = row;
        const Field whole = trimmed(text, 0, text.size());
        if (whole.text.empty() || whole.text[0] == '#') return;
        // Has at least one word, as blank lines have returned above; `front` below relies on it.
        const std::vector<Field> first = words(whole);
        const std::string& keyword = first.front().text;
        if (!seen_title_) {
            // Set even when the line is refused, so one bad first line gives one error and the
            // lines after it are still read and checked.
            seen_title_ = true; // or said to be missing, once
            if (keyword != "title" || first.size() < 2)
                return fail(whole.column, "the manifest starts with the issue's title: title TEXT");
            parsed_.manifest.title = rest_after(text, first[1].column);
            return;
        }
        // A `|` makes the line an entry even if it begins with "menu", so a file of that name can
        // still be listed.
        if (keyword == "menu" && text.find('|') == std::string::npos) return menu(text, first);
        entry(text);
    }

    ParsedManifest finish()
    {
        // Reached without a title only if the text held nothing but blank lines and comments.
        if (!seen_title_)
            parsed_.errors.push_back(message_text(name_ + ": no title: the manifest starts with title TEXT"));
        return std::move(parsed_);
    }

  private:
    static std::string rest_after(const std::string& text, int column)
    {
        // Taken from the line, not joined from the words, so that blanks inside a title stay as
        // written.
        return trimmed(text, static_cast<size_t>(column - 1), text.size()).text;
    }

    // Messages quote the manifest's own words, so they are made safe to print.
    void fail(int column, const std::string& message)
    {
        parsed_.errors.push_back(
            message_text(name_ + ":" + std::to_string(row_) + ":" + std::to_string(column) + ": " + message));
    }

    void menu(const std::string& text, const std::vector<Field>& first)
    {
        // The words are counted, so a menu file's name cannot contain a space.
        if (first.size() != 2) return fail(first.front().column, "menu takes one file name");
        if (!parsed_.manifest.menu_file.empty()) return fail(first.front().column, "a second menu file");
        if (!parsed_.manifest.entries.empty())
            return fail(first.front().column, "the menu file comes before the entries");
        if (!names_a_file_in_the_folder(first[1].text))
            return fail(first[1].column, "menu takes the name of a file in the folder");
        parsed_.manifest.menu_file = rest_after(text, first[1].column);
        parsed_.manifest.menu_line = row_;
    }

    void entry(const std::string& text)
    {
        const std::vector<Field> fields = split(text, '|', 0, text.size());
        if (fields.size() > 3) return fail(fields[3].column, "an entry is FILE | LABEL | OPTIONS");
        ManifestEntry entry;
        entry.line = row_;
        entry.file = fields[0].text;
        if (!names_a_file_in_the_folder(entry.file))
            return fail(fields[0].column, "an entry starts with the name of a file in the folder");
        if (fields.size() > 1) entry.label = fields[1].text;
        if (fields.size() > 2 && !fields[2].text.empty()) {
            // Splits the line again from where the options begin, not the field's text, so that
            // option columns count from the start of the line. An empty options field is skipped
            // above, but a stray comma, as in "ice on,", leaves an empty option, which is an
            // error.
            for (const Field& option :
                 split(text, ',', static_cast<size_t>(fields[2].column - 1), text.size())) {
                // The first bad option drops the whole entry, its error already noted; parsing
                // goes on with the next line.
                if (!read_option(option, entry)) return;
            }
        }
        parsed_.manifest.entries.push_back(entry);
    }

    // Stores one option in `entry`, or notes an error and returns false. An option given twice is
    // no error: the later value replaces the earlier.
    bool read_option(const Field& option, ManifestEntry& entry)
    {
        const std::vector<Field> parts = words(option);
        if (parts.empty()) {
            fail(option.column, "an empty option");
            return false;
        }
        const std::string& name = parts.front().text;
        const auto value = [&parts](size_t i) { return i < parts.size() ? parts[i].text : std::string(); };
        if (name == "80x50" && parts.size() == 1) {
            entry.lines_50 = true;
        } else if (name == "ice" && parts.size() == 2 && (value(1) == "on" || value(1) == "off")) {
            // Left unset when the option is absent, which is not the same as "ice off".
            entry.ice_colours = value(1) == "on";
        } else if (name == "rows" && parts.size() == 2) {
            const std::optional<int> rows = number(value(1), 1, TALLEST_PAGE);
            if (!rows) {
                fail(parts[1].column, "a page has 1 to " + std::to_string(TALLEST_PAGE) + " rows");
                return false;
            }
            entry.rows = *rows;
        } else if (name == "bar" && parts.size() == 4) {
            const std::optional<int> column = number(value(1), 1, pc_facts::TEXT_COLUMNS);
            const std::optional<int> row = number(value(2), 1, pc_facts::TEXT_ROWS);
            const std::optional<int> width = number(value(3), NARROWEST_BAR, pc_facts::TEXT_COLUMNS);
            // The bar's last column must be on the screen: column 58 with width 11 ends at 58 + 11
            // - 1 = 68, while column 75 would end at 85 and is refused.
            if (!column || !row || !width || *column + *width - 1 > pc_facts::TEXT_COLUMNS) {
                fail(parts[1].column,
                     "bar COLUMN ROW WIDTH: a bar of 3 cells or more inside the 80x25 screen");
                return false;
            }
            // Column and row become 0-based here, the width stays a count: "bar 58 3 11" is stored
            // as 57, 2, 11.
            entry.bar = ManifestBar{*column - 1, *row - 1, *width};
        } else {
            // A known name with the wrong number of words ends here too, such as "rows" alone, so
            // the message lists the forms.
            fail(option.column,
                 "unknown option '" + option.text + "' (80x50, ice on, ice off, rows N, bar C R W)");
            return false;
        }
        return true;
    }

    std::string name_;
    int row_ = 0;
    bool seen_title_ = false;
    ParsedManifest parsed_;
};

} // namespace

bool names_a_file_in_the_folder(const std::string& name)
{
    // A std::string can hold a zero byte, but a C path ends at one, so such a name could open a
    // different file from the one checked.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

ParsedManifest parse_manifest(const std::string& text, const std::string& name)
{
    ManifestParser parser(name);
    int row = 0;
    // `sizeof` counts the closing zero of the literal, hence the - 1: three bytes are skipped.
    // Column 1 is then the first character after the mark.
    size_t start = text.rfind(BYTE_ORDER_MARK, 0) == 0 ? sizeof BYTE_ORDER_MARK - 1 : 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank and comment lines are passed on and counted too, so that rows in messages match
        // the file.
        parser.line(line, ++row);
        // Steps over the newline. After a last line without one, `start` is past the size and the
        // loop ends; a newline at the very end adds no extra row.
        start = end + 1;
    }
    return parser.finish();
}

} // namespace host::issue

#include "host/issue/generated_menu.h"
#include "pc_facts/text_mode.h"

#include "program/menu.h"

#include <algorithm>

namespace host::issue {
namespace {

constexpr int FIRST_ENTRY_ROW = 2;
constexpr int KEYS_ROW = 24;
constexpr uint8_t ATTR_HEADING = 0x1F; // bright white on blue
constexpr uint8_t ATTR_KEYS = 0x08;    // dark grey on black
// One column: a wide bar from column 3; two: a bar in each half.
constexpr int WIDE_BAR_COLUMN = 2;
constexpr int WIDE_BAR_WIDTH = 76;
constexpr int HALF_BAR_COLUMNS[MENU_COLUMNS] = {1, 41};
constexpr int HALF_BAR_WIDTH = 38;

class MenuImage {
  public:
    MenuImage() : cells_(cellview::MENU_IMAGE_ROWS * pc_facts::TEXT_COLUMNS * 2u, 0) {}

    void put(int row, int column, uint8_t character, uint8_t attribute)
    {
        if (column < 0 || column >= pc_facts::TEXT_COLUMNS) return;
        const size_t at =
            (static_cast<size_t>(row) * pc_facts::TEXT_COLUMNS + static_cast<size_t>(column)) * 2;
        cells_[at] = character;
        cells_[at + 1] = attribute;
    }

    void text(int row, int column, const std::string& text, uint8_t attribute)
    {
        for (size_t i = 0; i < text.size(); ++i)
            put(row, column + static_cast<int>(i), static_cast<uint8_t>(text[i]), attribute);
    }

    std::vector<uint8_t> take() { return std::move(cells_); }

  private:
    std::vector<uint8_t> cells_;
};

// `text` in at most `room` columns: a long one keeps its beginning and its
// end, where file names say what they are, with "..." between them.
std::string shortened_in_the_middle(const std::string& text, size_t room)
{
    constexpr size_t DOTS = 3;
    if (text.size() <= room) return text;
    if (room <= DOTS) return text.substr(0, room);
    const size_t end = (room - DOTS) / 2;
    const size_t begin = room - DOTS - end;
    return text.substr(0, begin) + "..." + text.substr(text.size() - end);
}

// The label inside a bar of `width`: a blank, the label, the artist (and
// the group where the whole label still fits) at the right, a blank. The
// artist takes at most half the bar; a label that does not fit beside it
// is shortened, never run into it.
std::string bar_text(const MenuEntry& entry, int width)
{
    const size_t inside = static_cast<size_t>(width - 2);
    std::string credit = entry.artist;
    if (!entry.group.empty()) {
        const std::string with_group = credit.empty() ? entry.group : credit + "/" + entry.group;
        if (entry.label.size() + 1 + with_group.size() <= inside) credit = with_group;
    }
    credit = credit.substr(0, inside / 2);
    const size_t label_room = credit.empty() ? inside : inside - credit.size() - 1;
    const std::string label = shortened_in_the_middle(entry.label, label_room);
    return label + std::string(inside - label.size() - credit.size(), ' ') + credit;
}

uint16_t clamp_index(int index, int count)
{
    return static_cast<uint16_t>(std::clamp(index, 0, count - 1));
}

// One screen of the menu: the heading, the bars of the entries on it, the
// keys.
std::vector<uint8_t> menu_screen(const std::vector<MenuEntry>& entries, int count, int screen,
                                 const std::string& heading)
{
    const bool two_columns = count > ENTRIES_PER_COLUMN;
    const bool more_screens = count > MENU_CAPACITY;
    const int width = two_columns ? HALF_BAR_WIDTH : WIDE_BAR_WIDTH;
    MenuImage image;
    for (int column = 0; column < pc_facts::TEXT_COLUMNS; ++column)
        image.put(0, column, ' ', ATTR_HEADING);
    image.text(0, 1, heading.substr(0, pc_facts::TEXT_COLUMNS - 2), ATTR_HEADING);
    image.text(KEYS_ROW, 1,
               more_screens  ? "Up/Down choose  Left/Right columns and pages  Enter open  Esc back, and quit"
               : two_columns ? "Up/Down choose  Left/Right other column  Enter open  Esc back, and quit"
                             : "Up/Down choose  Enter open  Esc back, and quit",
               ATTR_KEYS);
    const int first = screen * MENU_CAPACITY;
    const int end = std::min(count, first + MENU_CAPACITY);
    for (int i = first; i < end; ++i) {
        const int column = (i - first) / ENTRIES_PER_COLUMN;
        const int row = (i - first) % ENTRIES_PER_COLUMN;
        const int bar_column = two_columns ? HALF_BAR_COLUMNS[column] : WIDE_BAR_COLUMN;
        image.text(FIRST_ENTRY_ROW + row, bar_column + 1, bar_text(entries[static_cast<size_t>(i)], width),
                   cellview::ATTR_LABEL);
    }
    return image.take();
}

} // namespace

GeneratedMenu generate_menu(const std::vector<MenuEntry>& entries, const std::string& heading)
{
    const int count = static_cast<int>(std::min<size_t>(entries.size(), MENU_ENTRIES_MAX));
    const bool two_columns = count > ENTRIES_PER_COLUMN;
    const int screens = (count + MENU_CAPACITY - 1) / MENU_CAPACITY;
    const int width = two_columns ? HALF_BAR_WIDTH : WIDE_BAR_WIDTH;

    GeneratedMenu menu;
    for (int screen = 0; screen < screens; ++screen) {
        // Which page of how many, where a long heading cannot push it off the row.
        const std::string note =
            screens == 1 ? std::string()
                         : "  page " + std::to_string(screen + 1) + " of " + std::to_string(screens);
        const std::string shown_heading = heading.substr(0, MENU_HEADING_COLUMNS - note.size()) + note;
        const std::vector<uint8_t> image = menu_screen(entries, count, screen, shown_heading);
        menu.image.insert(menu.image.end(), image.begin(), image.end());
    }
    for (int i = 0; i < count; ++i) {
        const int screen = i / MENU_CAPACITY;
        const int column = i % MENU_CAPACITY / ENTRIES_PER_COLUMN;
        const int row = i % ENTRIES_PER_COLUMN;
        const int first_of_column = i - row;
        const int last_of_column = std::min(count, first_of_column + ENTRIES_PER_COLUMN) - 1;
        const int bar_column = two_columns ? HALF_BAR_COLUMNS[column] : WIDE_BAR_COLUMN;

        cellview::MenuItem item{};
        item.col = static_cast<uint8_t>(bar_column);
        item.row = static_cast<uint16_t>(FIRST_ENTRY_ROW + row);
        item.width = static_cast<uint8_t>(width);
        item.menu = static_cast<uint8_t>(screen);
        // The same row of the column beside, or its last entry if it is
        // shorter; none beside the first and the last column of all.
        const int right = two_columns && i + ENTRIES_PER_COLUMN - row < count
                              ? std::min(i + ENTRIES_PER_COLUMN, count - 1)
                              : i;
        const int left = i - ENTRIES_PER_COLUMN >= 0 ? i - ENTRIES_PER_COLUMN : i;
        item.left = clamp_index(left, count);
        item.right = clamp_index(right, count);
        item.up = clamp_index(i == first_of_column ? i : i - 1, count);
        item.down = clamp_index(i == last_of_column ? i : i + 1, count);
        menu.items.push_back(item);
    }
    return menu;
}

} // namespace host::issue

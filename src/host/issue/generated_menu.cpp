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

uint8_t clamp_index(int index, int count)
{
    return static_cast<uint8_t>(std::clamp(index, 0, count - 1));
}

} // namespace

GeneratedMenu generate_menu(const std::vector<MenuEntry>& entries, const std::string& heading)
{
    const int count = static_cast<int>(std::min<size_t>(entries.size(), MENU_CAPACITY));
    const bool two_columns = count > ENTRIES_PER_COLUMN;
    const int width = two_columns ? HALF_BAR_WIDTH : WIDE_BAR_WIDTH;

    MenuImage image;
    for (int column = 0; column < pc_facts::TEXT_COLUMNS; ++column)
        image.put(0, column, ' ', ATTR_HEADING);
    image.text(0, 1, heading.substr(0, MENU_HEADING_COLUMNS), ATTR_HEADING);
    image.text(KEYS_ROW, 1,
               two_columns ? "Up/Down choose  Left/Right other column  Enter open  Esc back, and quit"
                           : "Up/Down choose  Enter open  Esc back, and quit",
               ATTR_KEYS);

    GeneratedMenu menu;
    for (int i = 0; i < count; ++i) {
        const int column = i / ENTRIES_PER_COLUMN;
        const int row = i % ENTRIES_PER_COLUMN;
        const int first_of_column = column * ENTRIES_PER_COLUMN;
        const int last_of_column = std::min(count, first_of_column + ENTRIES_PER_COLUMN) - 1;
        const int bar_column = two_columns ? HALF_BAR_COLUMNS[column] : WIDE_BAR_COLUMN;
        image.text(FIRST_ENTRY_ROW + row, bar_column + 1, bar_text(entries[static_cast<size_t>(i)], width),
                   cellview::ATTR_LABEL);

        cellview::MenuItem item{};
        item.col = static_cast<uint8_t>(bar_column);
        item.row = static_cast<uint16_t>(FIRST_ENTRY_ROW + row);
        item.width = static_cast<uint8_t>(width);
        // The same row of the other column, or its last entry if it is shorter.
        const int other = column == 0 ? std::min(i + ENTRIES_PER_COLUMN, count - 1) : i - ENTRIES_PER_COLUMN;
        item.left = clamp_index(column == 0 ? i : other, count);
        item.right = clamp_index(two_columns && column == 0 ? other : i, count);
        item.up = clamp_index(i == first_of_column ? i : i - 1, count);
        item.down = clamp_index(i == last_of_column ? i : i + 1, count);
        menu.items.push_back(item);
    }
    menu.image = image.take();
    return menu;
}

} // namespace host::issue

// The menu of an issue built at run time: a heading, one bar per entry in
// up to two columns of ENTRIES_PER_COLUMN, and a line of keys; the item
// table's bars and links to go with it. Up and Down stay in a column and
// stop at its ends; Left and Right go to the same row of the other column.
#pragma once

#include "program/menu_items.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host::issue {

constexpr int ENTRIES_PER_COLUMN = 21;
constexpr int MENU_COLUMNS = 2;
constexpr int MENU_CAPACITY = ENTRIES_PER_COLUMN * MENU_COLUMNS;
static_assert(MENU_CAPACITY <= cellview::ITEM_CAPACITY, "the item table cannot hold a full menu");
// The heading row's text, a blank at either end.
constexpr size_t MENU_HEADING_COLUMNS = 78;

struct MenuEntry {
    std::string label;  // CP437; shortened in the middle to fit the bar
    std::string artist; // CP437; empty when not known
    std::string group;  // CP437; shown after the artist where there is room
};

struct GeneratedMenu {
    std::vector<uint8_t> image;            // MENU_IMAGE_ROWS rows of cells, the last all zero
    std::vector<cellview::MenuItem> items; // bars and links; rows and page are left 0
};

// 1 to MENU_CAPACITY entries.
GeneratedMenu generate_menu(const std::vector<MenuEntry>& entries, const std::string& heading);

} // namespace host::issue

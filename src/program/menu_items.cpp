#include "program/menu_items.h"

namespace cellview {

namespace {

constexpr MenuItem ITEM_TABLE[ITEM_COUNT] = {
    // col row width rows          page     left right up down
    {57, 2, 11, PAGE_ROWS[0], page_image(0), 0, 0, 0, 1}, // Editorial
    {57, 3, 9, PAGE_ROWS[1], page_image(1), 1, 1, 0, 2},  // Results
    {57, 4, 10, PAGE_ROWS[2], page_image(2), 2, 2, 1, 3}, // Tutorial
    {57, 5, 14, PAGE_ROWS[3], page_image(3), 3, 3, 2, 4}, // Hall of Fame
    {57, 7, 7, PAGE_ROWS[4], page_image(4), 4, 4, 3, 5},  // art entries from here on
    {57, 8, 10, PAGE_ROWS[5], page_image(5), 5, 5, 4, 6},
    {57, 9, 11, PAGE_ROWS[6], page_image(6), 6, 6, 5, 7},
    {57, 10, 14, PAGE_ROWS[7], page_image(7), 7, 7, 6, 8},
    {57, 11, 7, PAGE_ROWS[8], page_image(8), 8, 8, 7, 9},
    {57, 12, 12, PAGE_ROWS[9], page_image(9), 9, 9, 8, 10},
    {57, 13, 7, PAGE_ROWS[10], page_image(10), 10, 10, 9, 11},
    {57, 14, 8, PAGE_ROWS[11], page_image(11), 11, 11, 10, 12},
    {57, 15, 15, PAGE_ROWS[12], page_image(12), 12, 12, 11, 13}, // drawn for 80x50
    {57, 16, 7, PAGE_ROWS[13], page_image(13), 13, 13, 12, 13},
};

// What the menu and the viewer rely on: links name entries, bars lie on
// the 80x25 screen, the 80x50 entry is a still page.
constexpr bool item_table_is_sound()
{
    for (const MenuItem& item : ITEM_TABLE) {
        if (item.left > LAST_ITEM || item.right > LAST_ITEM || item.up > LAST_ITEM || item.down > LAST_ITEM) {
            return false;
        }
        if (item.col + item.width > 80 || item.row > 24 || item.width < 3) return false;
    }
    return ITEM_TABLE[ITEM_50_LINES].rows <= 25 && ITEM_TABLE[0].up == 0 &&
           ITEM_TABLE[LAST_ITEM].down == LAST_ITEM;
}
static_assert(item_table_is_sound(), "the item table breaks a rule the menu or the viewer relies on");

} // namespace

const FarPointer menu_screen = {0, CONTENT_SEGMENT};

// Entry 12 is drawn for 80x50 text; no page uses bright backgrounds.
const ContentFacts content_facts = {LAST_ITEM, {{0x00, 0x10, 0, 0, 0, 0}}, {{0, 0, 0, 0, 0, 0}}};
static_assert(ITEM_50_LINES == 12 && ITEM_FLAG_BYTES == 6, "the flags above name entry 12 in byte 1, bit 4");

const Content shipped_content = {&menu_screen, menu_items, &content_facts, page_looks};

const PageLook page_looks[ITEM_TABLE_ROOM] = {};

const MenuItem menu_items[ITEM_TABLE_ROOM] = {
    ITEM_TABLE[0],  ITEM_TABLE[1],  ITEM_TABLE[2],  ITEM_TABLE[3],  ITEM_TABLE[4],
    ITEM_TABLE[5],  ITEM_TABLE[6],  ITEM_TABLE[7],  ITEM_TABLE[8],  ITEM_TABLE[9],
    ITEM_TABLE[10], ITEM_TABLE[11], ITEM_TABLE[12], ITEM_TABLE[13],
};

} // namespace cellview

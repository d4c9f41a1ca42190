// The item table: where each of the fourteen entries sits on the menu, how
// tall its page is, where the page's image lies, and which entry each
// selection key leads to; and beside it the facts about the entries that
// the program's code tests. Another issue (one built at run time from art
// files) brings a table and facts of its own, of up to ITEM_CAPACITY
// entries.
#pragma once

#include "platform/platform.h"
#include "program/page_looks.h"

#include <stdint.h>

namespace cellview {

constexpr uint8_t ITEM_COUNT = 14;
constexpr uint8_t LAST_ITEM = 13;
constexpr uint8_t ITEM_50_LINES = 12; // the entry drawn for 80x50 text
constexpr uint8_t ITEM_CAPACITY = 42; // two menu columns of 21
constexpr uint8_t ITEM_FLAG_BYTES = (ITEM_CAPACITY + 7) / 8;

constexpr uint16_t PARAGRAPHS_PER_ROW = TEXT_ROW_BYTES / 16;
constexpr uint8_t MENU_IMAGE_ROWS = 26; // 25 shown, then one row of zero cells

struct __attribute__((packed)) MenuItem {
    uint8_t col;     // first cell of the selection bar
    uint16_t row;    // screen row; only the low byte is read
    uint8_t width;   // cells in the selection bar
    uint8_t rows;    // height of the page in text rows
    FarPointer page; // first cell of the page's image
    uint8_t left;    // entry that Left selects
    uint8_t right;   // entry that Right or Tab selects
    uint8_t up;      // entry that Up selects
    uint8_t down;    // entry that Down selects
};

// One bit an entry: bit (i mod 8) of byte (i div 8) for entry i.
struct ItemFlags {
    uint8_t bits[ITEM_FLAG_BYTES];

    constexpr bool has(uint8_t item) const { return (bits[item / 8] >> (item % 8) & 1) != 0; }
};

// What the menu and the viewer test about the content, rather than assume.
struct ContentFacts {
    uint8_t last_item;     // index of the last entry: End and Page Down go there
    ItemFlags lines_50;    // entries shown in 80x50 text
    ItemFlags ice_colours; // pages shown with bright backgrounds in place of blink
};

// The content the program shows: its menu image, item table, facts and
// look table (one look an entry). Program data holds a pointer to one; on
// DOS it is always the shipped one.
struct Content {
    const FarPointer* menu_screen;
    const MenuItem* items;
    const ContentFacts* facts;
    const PageLook* looks;
};

// Page heights in item order; each page ends with one row of zero cells.
constexpr uint8_t PAGE_ROWS[ITEM_COUNT] = {49, 26, 180, 46, 24, 24, 24, 24, 24, 24, 20, 23, 19, 24};

// The pages follow the menu image in item order.
constexpr FarPointer page_image(uint8_t item)
{
    uint16_t paragraph = MENU_IMAGE_ROWS * PARAGRAPHS_PER_ROW;
    for (uint8_t i = 0; i < item; ++i)
        paragraph += PAGE_ROWS[i] * PARAGRAPHS_PER_ROW;
    return FarPointer{0, static_cast<uint16_t>(CONTENT_SEGMENT + paragraph)};
}

constexpr uint32_t content_image_bytes()
{
    uint32_t rows = MENU_IMAGE_ROWS;
    for (uint8_t i = 0; i < ITEM_COUNT; ++i)
        rows += PAGE_ROWS[i];
    return rows * TEXT_ROW_BYTES;
}

// On DOS the table has room for a full menu: the executable writer puts
// another issue's table and facts in the place of the shipped ones, which
// fill the first ITEM_COUNT entries.
#if defined(CELLVIEW_REAL_MODE)
constexpr uint8_t ITEM_TABLE_ROOM = ITEM_CAPACITY;
#else
constexpr uint8_t ITEM_TABLE_ROOM = ITEM_COUNT;
#endif

// Kept in memory rather than folded into the code, so that every segment
// word naming an image lies in data, where the DOS loader relocates it.
extern const FarPointer menu_screen;
extern const MenuItem menu_items[ITEM_TABLE_ROOM];
extern const PageLook page_looks[ITEM_TABLE_ROOM]; // the shipped pages have none
extern const ContentFacts content_facts;
extern const Content shipped_content;

} // namespace cellview

// The item table: where each of the fourteen entries sits on the menu, how
// tall its page is, where the page's image lies, and which entry each
// selection key leads to.
#pragma once

#include "platform/platform.h"

#include <stdint.h>

namespace cellview {

constexpr uint8_t ITEM_COUNT = 14;
constexpr uint8_t LAST_ITEM = 13;
constexpr uint8_t ITEM_50_LINES = 12; // the entry drawn for 80x50 text

constexpr uint16_t BYTES_PER_ROW = 160;
constexpr uint16_t PARAGRAPHS_PER_ROW = BYTES_PER_ROW / 16;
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

// Page heights in item order; each page ends with one row of zero cells.
constexpr uint8_t PAGE_ROWS[ITEM_COUNT] = {49, 26, 180, 46, 24, 24, 24, 24, 24, 24, 20, 23, 19, 24};

constexpr FarPointer menu_screen = {0, CONTENT_SEGMENT};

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
    return rows * BYTES_PER_ROW;
}

inline constexpr MenuItem menu_items[ITEM_COUNT] = {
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

} // namespace cellview

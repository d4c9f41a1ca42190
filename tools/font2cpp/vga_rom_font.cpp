/*
 * Finds a character table in a ROM image by testing one byte offset after another for the shapes
 * of a few block characters. read_rom_file loads the bytes and checks the signature, which the
 * search itself does not look at. find_character_table keeps the first match and searches on, so
 * that a second, different table is noticed. Errors are returned as text, and a caller has to look
 * at them before using the table.
 */
#include "vga_rom_font.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace font2cpp {

namespace {

constexpr uint8_t NO_DOTS = 0x00;
constexpr uint8_t ALL_DOTS = 0xFF;
constexpr uint8_t LEFT_HALF = 0xF0;
constexpr uint8_t RIGHT_HALF = 0x0F;

constexpr uint8_t NUL = 0x00;
constexpr uint8_t SPACE = 0x20;
constexpr uint8_t FULL_BLOCK = 0xDB;
constexpr uint8_t LOWER_HALF_BLOCK = 0xDC;
constexpr uint8_t LEFT_HALF_BLOCK = 0xDD;
constexpr uint8_t RIGHT_HALF_BLOCK = 0xDE;
constexpr uint8_t UPPER_HALF_BLOCK = 0xDF;

// An option ROM starts with 55h AAh.
constexpr uint8_t ROM_SIGNATURE[] = {0x55, 0xAA};

bool every_line_is(const uint8_t* glyph, unsigned height, uint8_t dots)
{
    return std::all_of(glyph, glyph + height, [dots](uint8_t line) { return line == dots; });
}

// The upper half block is some full lines over blank ones, the split no more
// than a line away from the middle, and the lower half block the same lines
// the other way round.
bool holds_half_blocks(const uint8_t* table, unsigned height)
{
    // Glyphs lie one after another, so a code times the height gives its place: at 16 lines DFh
    // starts at 223 * 16 = 3568.
    const uint8_t* upper = table + UPPER_HALF_BLOCK * height;
    const uint8_t* lower = table + LOWER_HALF_BLOCK * height;
    // The first blank line of the upper half block gives the split; if there is none, the split
    // equals the height.
    const unsigned split = static_cast<unsigned>(std::find(upper, upper + height, NO_DOTS) - upper);
    // At 16 lines splits from 7 to 9 pass, at 14 lines from 6 to 8. Adding 1 on the left avoids a
    // subtraction that could go below zero in unsigned arithmetic.
    if (split + 1 < height / 2 || split > height / 2 + 1) return false;
    // Finding the split says nothing about the lines after it, so both glyphs are compared over
    // their full height.
    for (unsigned line = 0; line < height; ++line) {
        const bool top = line < split;
        if (upper[line] != (top ? ALL_DOTS : NO_DOTS) || lower[line] != (top ? NO_DOTS : ALL_DOTS))
            return false;
    }
    return true;
}

// The caller must have a whole table's bytes behind the pointer. A run of zero bytes passes both
// blank tests and fails at DBh.
bool holds_code_page_437_blocks(const uint8_t* table, unsigned height)
{
    const auto glyph = [table, height](uint8_t code) { return table + code * height; };
    return every_line_is(glyph(NUL), height, NO_DOTS) && every_line_is(glyph(SPACE), height, NO_DOTS) &&
           every_line_is(glyph(FULL_BLOCK), height, ALL_DOTS) &&
           every_line_is(glyph(LEFT_HALF_BLOCK), height, LEFT_HALF) &&
           every_line_is(glyph(RIGHT_HALF_BLOCK), height, RIGHT_HALF) && holds_half_blocks(table, height);
}

// Pads to at least four digits, so 1F0h reads "01F0h"; larger offsets just grow longer.
std::string hex(size_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%04zXh", value);
    return text;
}

} // namespace

TableSearch find_character_table(const std::vector<uint8_t>& rom, unsigned height, const std::string& name)
{
    TableSearch search;
    const std::string table_name = "8x" + std::to_string(height) + " character table";
    const size_t table_bytes = size_t{TABLE_GLYPHS} * height;
    bool found = false;
    // The table may start at any byte, hence steps of one. A height of 0 would make every offset
    // match, so it skips the loop and ends in the "no table" error.
    for (size_t offset = 0; height > 0 && offset + table_bytes <= rom.size(); ++offset) {
        const uint8_t* table = rom.data() + offset;
        if (!holds_code_page_437_blocks(table, height)) continue;
        if (!found) {
            search.table.height = height;
            search.table.offset = offset;
            // The glyphs are copied, so the result does not depend on the ROM bytes staying in
            // memory.
            search.table.glyphs.assign(table, table + table_bytes);
            found = true;
        } else if (!std::equal(table, table + table_bytes, search.table.glyphs.begin())) {
            // An identical copy falls through and the first offset stands. Here the first table
            // also remains in the result, so the error alone tells that the search failed.
            search.error = name + ": two different " + table_name + "s, at " + hex(search.table.offset) +
                           " and at " + hex(offset);
            return search;
        }
    }
    if (!found) {
        search.error = name + ": no " + table_name + " (256 glyphs of " + std::to_string(height) +
                       " lines with 00h and 20h blank, DBh all dots, DDh and DEh the left and right "
                       "halves, DFh and DCh the upper and lower halves)";
    }
    return search;
}

std::string read_rom_file(const std::string& path, std::vector<uint8_t>& rom)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot be opened";
    rom.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set bad(); a read that broke off does.
    if (in.bad()) return path + ": cannot be read";
    // The size is tested first so that the comparison cannot run past a file shorter than two
    // bytes.
    if (rom.size() < sizeof ROM_SIGNATURE || !std::equal(ROM_SIGNATURE, ROM_SIGNATURE + 2, rom.begin()))
        return path + ": not a ROM image (it does not start with 55h AAh)";
    return "";
}

} // namespace font2cpp

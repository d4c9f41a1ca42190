// The character tables inside a VGA BIOS ROM image. The ROM keeps its fonts
// as plain tables of 256 glyphs, one byte per scan line, bit 7 the leftmost
// dot, but says nowhere where they are; each is found by glyphs that every
// code page 437 set of that height must hold:
//
//   00h, 20h   blank on every line
//   DBh        all eight dots on every line
//   DDh, DEh   the left four dots and the right four on every line
//   DFh, DCh   the top lines full and the rest blank, and just the other way
//              round, split near the middle of the cell
//
// A table of one height must be there once; the same table twice is taken
// once, two different ones are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace font2cpp {

constexpr unsigned TABLE_GLYPHS = 256;

struct CharacterTable {
    unsigned height = 0;         // scan lines a glyph
    size_t offset = 0;           // where in the ROM image it starts
    std::vector<uint8_t> glyphs; // TABLE_GLYPHS * height bytes, glyph after glyph
};

struct TableSearch {
    CharacterTable table;
    std::string error; // empty when the table was found
};

// Finds the table of glyphs `height` lines high in the bytes of a ROM
// image; `name` goes into the errors.
TableSearch find_character_table(const std::vector<uint8_t>& rom, unsigned height, const std::string& name);

// Reads a ROM image whole and checks its signature (55h AAh); the error is
// empty when it was read.
std::string read_rom_file(const std::string& path, std::vector<uint8_t>& rom);

} // namespace font2cpp

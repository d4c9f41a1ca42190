// Art with a look of its own, filled in by hand as a reader of a format
// with fonts and palettes fills it: a made-up font and palette, lettered
// rows, and a viewer that hands them to the issue builder by file name.
#pragma once

#include "host/issue/issue_builder.h"

#include <map>
#include <string>
#include <vector>

namespace test {

// A font no ROM has: every glyph's line n is the character code turned by n.
inline cellview::ansi::ArtFont made_up_font(int height, int glyphs)
{
    cellview::ansi::ArtFont font;
    font.name = "made up";
    font.height = height;
    font.glyphs = glyphs;
    for (int glyph = 0; glyph < glyphs; ++glyph) {
        for (int line = 0; line < height; ++line)
            font.bits.push_back(static_cast<uint8_t>((glyph >> 1 | glyph << 7) + line * 37));
    }
    return font;
}

inline cellview::ansi::ArtPalette made_up_palette()
{
    cellview::ansi::ArtPalette palette;
    for (size_t i = 0; i < palette.dac.size(); ++i)
        palette.dac[i] = static_cast<uint8_t>((i * 11 + 5) % 64);
    return palette;
}

// `rows` rows; row r holds the letter 'A' + r % 26 in every cell, in
// colour 1 on 0, and in attribute 09h from column 40 (bit 3: the second
// 256 glyphs of a 512-glyph font).
inline cellview::ansi::ViewedArt lettered_art(int rows)
{
    cellview::ansi::ViewedArt art;
    art.image = cellview::ansi::CellImage(rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 80; ++column)
            art.image.set(
                row, column,
                cellview::ansi::make_cell(static_cast<uint8_t>('A' + row % 26), column < 40 ? 0x01 : 0x09));
    }
    return art;
}

// The files' own views by name; the rest are read as they are.
inline host::issue::ArtViewer viewer(std::map<std::string, cellview::ansi::ViewedArt> views)
{
    return [views = std::move(views)](const host::issue::ArtFile& file) {
        const auto found = views.find(file.name);
        return found != views.end() ? found->second : cellview::ansi::view_art(file.bytes, file.name);
    };
}

} // namespace test

// Building .ans bytes and SAUCE records inline in the converter's tests.
#pragma once

#include "art/ansi_image.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cellview::ansi::testing {

inline std::vector<uint8_t> bytes_of(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline ImageResult convert(std::string_view text, int rows)
{
    return convert_ansi_image(bytes_of(text), rows);
}

// A SAUCE record for character art with the given width (TInfo1), line
// count (TInfo2) and number of comment lines.
inline std::string sauce_record(uint16_t width, uint16_t lines, uint8_t comment_lines = 0,
                                uint8_t data_type = 1)
{
    std::string record(128, ' ');
    record.replace(0, 7, "SAUCE00");
    record.replace(7, 9, "Test card");
    record[94] = static_cast<char>(data_type);
    record[95] = 1; // ANSI
    record[96] = static_cast<char>(width & 0xFF);
    record[97] = static_cast<char>(width >> 8);
    record[98] = static_cast<char>(lines & 0xFF);
    record[99] = static_cast<char>(lines >> 8);
    record.replace(100, 4, std::string(4, '\0'));
    record[104] = static_cast<char>(comment_lines);
    record[105] = 0;
    return record;
}

inline std::string comment_block(const std::vector<std::string>& lines)
{
    std::string block = "COMNT";
    for (const std::string& line : lines)
        block += line + std::string(64 - line.size(), ' ');
    return block;
}

// Where the first cell holding `character` is, as {row, column}; {-1, -1}
// if there is none.
inline std::pair<int, int> find_character(const CellImage& image, uint8_t character)
{
    for (int row = 0; row < image.rows(); ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            if (character_of(image.at(row, column)) == character) return {row, column};
        }
    }
    return {-1, -1};
}

} // namespace cellview::ansi::testing

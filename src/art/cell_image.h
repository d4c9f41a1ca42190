// One image as the viewer stores it: rows of cells (80 unless the art is
// wider), each cell a 16-bit word whose low byte is the CP437 character and
// whose high byte is the attribute (bits 0-3 foreground, 4-6 background,
// 7 blink).
#pragma once

#include "pc_facts/text_mode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cellview::ansi {

constexpr int COLUMNS = pc_facts::TEXT_COLUMNS;
// Art of any format being viewed is cut here, so that no file can take unbounded memory.
constexpr int TALLEST_VIEWED_ROWS = 8000;
// The widest row a file may describe; columns past 80 are dropped.
constexpr int WIDEST_ART_COLUMNS = 1024;

constexpr uint8_t DEFAULT_ATTRIBUTE = 0x07; // light grey on black
constexpr uint8_t BLINK_BIT = 0x80;

constexpr uint16_t make_cell(uint8_t character, uint8_t attribute)
{
    return static_cast<uint16_t>(character | attribute << 8);
}
constexpr uint8_t character_of(uint16_t cell)
{
    return static_cast<uint8_t>(cell & 0xFF);
}
constexpr uint8_t attribute_of(uint16_t cell)
{
    return static_cast<uint8_t>(cell >> 8);
}
constexpr uint8_t foreground_of(uint8_t attribute)
{
    return attribute & 0x0F;
}
constexpr uint8_t background_of(uint8_t attribute)
{
    return (attribute >> 4) & 0x07;
}

// Characters that show no glyph, whatever their foreground colour.
constexpr bool is_blank_character(uint8_t character)
{
    return character == 0x00 || character == 0x20 || character == 0xFF;
}

class CellImage {
  public:
    explicit CellImage(int rows, int columns = COLUMNS)
        : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows) * static_cast<size_t>(columns), 0)
    {
    }

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // Added rows are zero cells.
    void resize_rows(int rows)
    {
        rows_ = rows;
        cells_.resize(static_cast<size_t>(rows) * static_cast<size_t>(columns_), 0);
    }
    uint16_t at(int row, int column) const { return cells_[index(row, column)]; }
    void set(int row, int column, uint16_t cell) { cells_[index(row, column)] = cell; }

    // The image as stored: row-major, each cell low byte first.
    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> out;
        out.reserve(cells_.size() * 2);
        for (uint16_t cell : cells_) {
            out.push_back(character_of(cell));
            out.push_back(attribute_of(cell));
        }
        return out;
    }

  private:
    size_t index(int row, int column) const
    {
        return static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
    }

    int rows_;
    int columns_;
    std::vector<uint16_t> cells_;
};

} // namespace cellview::ansi

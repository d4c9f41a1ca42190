// A terminal of the tests' own that understands what the painter sends,
// and the comparison of what it shows with the picture the painter was
// given.
#pragma once

#include "host/terminal/grid.h"
#include "host/terminal/palette256.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test {

using host::TerminalCell;
using host::TerminalColour;
using host::TerminalSize;
using Position = std::pair<unsigned, unsigned>;

// A terminal that understands what the painter sends: cursor positions and
// moves, 24-bit, 256-palette and default colours, clearing, scroll regions, UTF-8 text.
// It notes the cells each batch of bytes writes, and anything it does not
// understand.
class TerminalModel {
  public:
    explicit TerminalModel(TerminalSize size) { grid.reset(size); }

    void apply(const std::string& bytes)
    {
        written.clear();
        size_t i = 0;
        while (i < bytes.size()) {
            if (bytes[i] == '\x1b') {
                i = escape(bytes, i);
                continue;
            }
            char32_t character = static_cast<unsigned char>(bytes[i]);
            unsigned length = 1;
            if (character >= 0xF0) {
                character &= 0x07;
                length = 4;
            } else if (character >= 0xE0) {
                character &= 0x0F;
                length = 3;
            } else if (character >= 0xC0) {
                character &= 0x1F;
                length = 2;
            }
            for (unsigned k = 1; k < length; ++k)
                character = character << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
            i += length;
            put(character);
        }
    }

    host::TerminalGrid grid;
    std::set<Position> written;
    unsigned scrolls = 0;
    std::string trouble;

  private:
    size_t escape(const std::string& bytes, size_t start)
    {
        if (bytes.compare(start, 2, "\x1b[") != 0) {
            trouble += "escape without CSI; ";
            return start + 1;
        }
        size_t end = start + 2;
        while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E))
            ++end;
        const std::string parameters = bytes.substr(start + 2, end - start - 2);
        std::vector<unsigned> numbers;
        std::string number;
        for (char c : parameters + ";") {
            if (c == ';') {
                numbers.push_back(number.empty() ? 0u : static_cast<unsigned>(std::stoul(number)));
                number.clear();
            } else {
                number += c;
            }
        }
        switch (bytes[end]) {
        case 'H':
            row_ = std::max(numbers[0], 1u) - 1;
            column_ = numbers.size() > 1 ? std::max(numbers[1], 1u) - 1 : 0;
            break;
        case 'C':
            column_ += std::max(numbers[0], 1u);
            break;
        case 'J':
            grid.reset(grid.size());
            break;
        case 'r':
            region_top_ = numbers[0] == 0 ? 0 : numbers[0] - 1;
            region_end_ = numbers.size() > 1 && numbers[1] != 0 ? numbers[1] : grid.size().rows;
            row_ = column_ = 0;
            break;
        case 'S':
        case 'T':
            scroll(bytes[end] == 'S');
            ++scrolls;
            break;
        case 'm':
            colours(numbers);
            break;
        default:
            trouble += "unexpected CSI " + parameters + bytes[end] + "; ";
        }
        return end + 1;
    }

    // One row up or down within the scroll region; the new row is blank.
    void scroll(bool up)
    {
        const unsigned columns = grid.size().columns;
        const unsigned last = region_end_ - 1;
        for (unsigned step = 0; step + 1 < region_end_ - region_top_; ++step) {
            const unsigned row = up ? region_top_ + step : last - step;
            for (unsigned column = 0; column < columns; ++column)
                grid.at(row, column) = grid.at(up ? row + 1 : row - 1, column);
        }
        for (unsigned column = 0; column < columns; ++column)
            grid.at(up ? last : region_top_, column) = TerminalCell{};
    }

    void colours(const std::vector<unsigned>& n)
    {
        for (size_t k = 0; k < n.size(); ++k) {
            if (n[k] == 0) {
                foreground_ = background_ = host::DEFAULT_COLOUR;
            } else if (n[k] == 39) {
                foreground_ = host::DEFAULT_COLOUR;
            } else if (n[k] == 49) {
                background_ = host::DEFAULT_COLOUR;
            } else if ((n[k] == 38 || n[k] == 48) && k + 2 < n.size() && n[k + 1] == 5) {
                (n[k] == 38 ? foreground_ : background_) = host::PALETTE_COLOUR | n[k + 2];
                k += 2;
            } else if ((n[k] == 38 || n[k] == 48) && k + 4 < n.size() && n[k + 1] == 2) {
                const TerminalColour colour = n[k + 2] << 16 | n[k + 3] << 8 | n[k + 4];
                (n[k] == 38 ? foreground_ : background_) = colour;
                k += 4;
            } else {
                trouble += "unexpected SGR " + std::to_string(n[k]) + "; ";
            }
        }
    }

    void put(char32_t character)
    {
        if (row_ >= grid.size().rows || column_ >= grid.size().columns) {
            trouble += "text written off the screen; ";
            return;
        }
        grid.at(row_, column_) = host::visible_cell(character, foreground_, background_);
        written.insert({row_, column_});
        ++column_;
    }

    unsigned row_ = 0;
    unsigned column_ = 0;
    unsigned region_top_ = 0;
    unsigned region_end_ = grid.size().rows;
    TerminalColour foreground_ = host::DEFAULT_COLOUR;
    TerminalColour background_ = host::DEFAULT_COLOUR;
};

// Whether two grids hold the same cells.
inline bool same_grid(const host::TerminalGrid& a, const host::TerminalGrid& b)
{
    if (a.size() != b.size()) return false;
    for (unsigned row = 0; row < a.size().rows; ++row) {
        for (unsigned column = 0; column < a.size().columns; ++column) {
            if (a.at(row, column) != b.at(row, column)) return false;
        }
    }
    return true;
}

// Whether two cells show the same picture. A blank, a full block and the
// upper and lower half blocks are two solid halves, one over the other, and
// show the same where the halves' colours are the same, whichever of them
// is sent; the terminal's default colours are not compared that way.
inline bool same_look(const TerminalCell& a, const TerminalCell& b)
{
    struct Halves {
        bool solid;
        TerminalColour upper;
        TerminalColour lower;
    };
    const auto halves = [](const TerminalCell& cell) {
        const TerminalColour f = cell.foreground;
        const TerminalColour b = cell.background;
        Halves h{false, 0, 0};
        if (cell.character == U' ') h = {true, b, b};
        if (cell.character == U'\u2588') h = {true, f, f};
        if (cell.character == U'\u2580') h = {true, f, b};
        if (cell.character == U'\u2584') h = {true, b, f};
        if (h.upper == host::DEFAULT_COLOUR || h.lower == host::DEFAULT_COLOUR) h.solid = false;
        return h;
    };
    if (a == b) return true;
    const Halves first = halves(a);
    const Halves second = halves(b);
    return first.solid && second.solid && first.upper == second.upper && first.lower == second.lower;
}

// Whether the terminal shows `picture`, cell by cell, in looks.
inline bool shows_picture(const host::TerminalGrid& terminal, const host::TerminalGrid& picture)
{
    if (terminal.size() != picture.size()) return false;
    for (unsigned row = 0; row < picture.size().rows; ++row) {
        for (unsigned column = 0; column < picture.size().columns; ++column) {
            if (!same_look(terminal.at(row, column), picture.at(row, column))) return false;
        }
    }
    return true;
}

} // namespace test

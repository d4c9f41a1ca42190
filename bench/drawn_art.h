// Art as drawn art is, for the benchmarks: 80x25 cells of shades, each cell
// with a colour change.
#pragma once

#include <string>

namespace bench {

inline std::string drawn_art(int seed)
{
    std::string art = "\x1b[0m\x1b[2J";
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            const int colour = (row * 7 + column * 3 + seed) % 8;
            art += "\x1b[" + std::to_string(30 + colour) + ";" + std::to_string(40 + (colour + 3) % 8) + "m";
            art += static_cast<char>(0xB0 + (row + column + seed) % 3);
        }
    }
    return art + "\x1b[0m";
}

} // namespace bench

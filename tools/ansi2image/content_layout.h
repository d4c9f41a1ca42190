// The images the content image is made of, as the program's item table
// lays them out: the menu first, then each entry's page in item order.
#pragma once

#include "menu_rules.h"

#include <cstddef>
#include <vector>

namespace cellview::ansi2image {

struct ImageFormat {
    int rows;
    bool menu; // keeps the menu's rules as well
};

std::vector<ImageFormat> content_images();

// The selection bar of every entry, where the program draws it.
std::vector<ansi::MenuBar> menu_bars();

} // namespace cellview::ansi2image

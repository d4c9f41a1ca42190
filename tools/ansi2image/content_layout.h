// The images the content image is made of, as the program's item table
// lays them out: the menu first, then each entry's page in item order.
#pragma once

#include "art/menu_rules.h"
#include "exe/issue_image.h"

#include <cstddef>
#include <string>
#include <vector>

namespace cellview::ansi2image {

struct ImageFormat {
    int rows;
    bool menu; // keeps the menu's rules as well
};

std::vector<ImageFormat> content_images();

// The selection bar of every entry, where the program draws it.
std::vector<ansi::MenuBar> menu_bars();

// Where an issue built from a folder differs from the program's item table
// and facts, one line each: the shipped folder's manifest must say what the
// program is compiled with.
std::vector<std::string> differences_from_item_table(const cellview::mzexe::IssueImage& issue);

} // namespace cellview::ansi2image

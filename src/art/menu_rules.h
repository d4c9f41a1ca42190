// The rules only the menu image has: the selection bars, whose cells the
// program recolours at run time, and colour 5, which the program's colour
// pulse takes over on the menu screen.
#pragma once

#include "art/cell_image.h"
#include "art/diagnostic.h"

#include <cstdint>
#include <vector>

namespace cellview::ansi {

constexpr int SCREEN_ROWS = pc_facts::TEXT_ROWS;
constexpr uint8_t LABEL_ATTRIBUTE = 0x0A; // light green on black
constexpr uint8_t PULSE_COLOUR = 5;

// One entry's bar, 0-based: a blank on black at `column`, the label in
// the `width - 2` cells after it, and a blank on black after the label.
struct MenuBar {
    int column;
    int row;
    int width;
};

// The first fault of each bar, then the first cell showing colour 5.
std::vector<Diagnostic> check_menu_image(const CellImage& image, const std::vector<MenuBar>& bars);

} // namespace cellview::ansi

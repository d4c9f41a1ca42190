/*
 * Checks a finished menu image against the places where the program will draw its selection bars,
 * and returns the faults as text with 1-based positions. Bars are taken in the order given; one
 * that fits the screen is walked from left to right until its first bad cell. A separate pass over
 * the whole image then looks for the pulse colour, and adds at most one fault after those of the
 * bars.
 */
#include "art/menu_rules.h"

#include <optional>
#include <string>

namespace cellview::ansi {
namespace {

constexpr int MINIMUM_BAR_WIDTH = 3; // a blank, one label character, a blank

std::string describe(uint16_t cell)
{
    return "character " + hex_byte(character_of(cell)) + " in attribute " + hex_byte(attribute_of(cell));
}

// The foreground is ignored, since a blank shows none of it.
bool is_blank_on_black(uint16_t cell)
{
    return is_blank_character(character_of(cell)) && background_of(attribute_of(cell)) == 0;
}

// Colour 5 behind a character shows whatever the character is, but as a foreground it shows only
// if there is something to draw.
bool shows_pulse_colour(uint16_t cell)
{
    const uint8_t attribute = attribute_of(cell);
    if (background_of(attribute) == PULSE_COLOUR) return true;
    return foreground_of(attribute) == PULSE_COLOUR && !is_blank_character(character_of(cell));
}

// Must hold before the bar's cells are read, as it keeps them inside the image, which may have
// fewer rows than the screen. A bar at column 75 of width 6 fails, since 75 + 6 = 81 is past
// column 80.
bool fits_screen(const MenuBar& bar, const CellImage& image)
{
    return bar.width >= MINIMUM_BAR_WIDTH && bar.column >= 0 && bar.column + bar.width <= COLUMNS &&
           bar.row >= 0 && bar.row < SCREEN_ROWS && bar.row < image.rows();
}

// What is wrong with one cell of the bar, if anything.
std::optional<std::string> bar_cell_fault(const MenuBar& bar, int offset, uint16_t cell)
{
    // Also the offset of the last label cell: a bar of width 11 has its ends at offsets 0 and 10
    // and its label at 1 to 9.
    const int label_length = bar.width - 2;
    if (offset == 0 || offset == bar.width - 1) {
        if (is_blank_on_black(cell)) return std::nullopt;
        return std::string(offset == 0 ? "the cell before" : "the cell after") +
               " the label must be a blank on black, not " + describe(cell);
    }
    // Only the label's first and last cells must be filled; a blank between words passes, though
    // it still needs the label attribute.
    if ((offset == 1 || offset == label_length) && is_blank_character(character_of(cell))) {
        return "the label must fill all " + std::to_string(label_length) +
               " cells between the bar's ends, but this one is blank";
    }
    if (attribute_of(cell) != LABEL_ATTRIBUTE) {
        return "label cells must be in attribute 0Ah (light green on black), not " + describe(cell);
    }
    return std::nullopt;
}

} // namespace

std::vector<Diagnostic> check_menu_image(const CellImage& image, const std::vector<MenuBar>& bars)
{
    std::vector<Diagnostic> faults;
    for (size_t entry = 0; entry < bars.size(); ++entry) {
        const MenuBar& bar = bars[entry];
        const std::string who = "menu entry " + std::to_string(entry) + ": ";
        if (!fits_screen(bar, image)) {
            faults.push_back({bar.row + 1, bar.column + 1,
                              who + "a bar " + std::to_string(bar.width) +
                                  " cells wide does not fit here on the 80x25 screen"});
            continue;
        }
        for (int offset = 0; offset < bar.width; ++offset) {
            const int column = bar.column + offset;
            if (auto fault = bar_cell_fault(bar, offset, image.at(bar.row, column))) {
                faults.push_back({bar.row + 1, column + 1, who + *fault});
                break;
            }
        }
    }

    int pulse_cells = 0;
    Diagnostic first_pulse_cell{0, 0, {}};
    for (int row = 0; row < image.rows(); ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            if (!shows_pulse_colour(image.at(row, column))) continue;
            if (pulse_cells++ == 0) first_pulse_cell = {row + 1, column + 1, {}};
        }
    }
    if (pulse_cells > 0) {
        // The message waits until the pass is over because it gives the total, while the position
        // stays that of the first cell found.
        first_pulse_cell.message = "colour 5 (magenta) is kept for the pulsing selection bar; " +
                                   std::to_string(pulse_cells) + " visible cells use it, the first here";
        faults.push_back(first_pulse_cell);
    }
    return faults;
}

} // namespace cellview::ansi

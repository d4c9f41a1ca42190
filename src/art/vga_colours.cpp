#include "art/vga_colours.h"

namespace cellview::ansi {
namespace {

struct Rgb {
    int red, green, blue;
};

// The BIOS default palette of colour text, in 8-bit intensities.
constexpr Rgb VGA_COLOURS[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

// xterm's colour cube: the six levels of each of red, green and blue.
constexpr int CUBE_LEVELS[6] = {0, 95, 135, 175, 215, 255};
constexpr int CUBE_FIRST = 16;
constexpr int GREY_FIRST = 232;
constexpr int BRIGHT = 8;

int clamp_intensity(int value)
{
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

} // namespace

// Squared distance in RGB; on a tie the lower colour number wins.
uint8_t nearest_vga_colour(int red, int green, int blue, bool bright_allowed)
{
    red = clamp_intensity(red);
    green = clamp_intensity(green);
    blue = clamp_intensity(blue);
    const int count = bright_allowed ? 16 : 8;
    uint8_t best = 0;
    long best_distance = -1;
    for (int colour = 0; colour < count; ++colour) {
        const Rgb& c = VGA_COLOURS[colour];
        const long distance = static_cast<long>(red - c.red) * (red - c.red) +
                              static_cast<long>(green - c.green) * (green - c.green) +
                              static_cast<long>(blue - c.blue) * (blue - c.blue);
        if (best_distance < 0 || distance < best_distance) {
            best = static_cast<uint8_t>(colour);
            best_distance = distance;
        }
    }
    return best;
}

uint8_t vga_colour_of_xterm_index(int index, bool bright_allowed)
{
    if (index < 0 || index > 255) index = 0;
    if (index < CUBE_FIRST) {
        const uint8_t colour = PC_COLOUR_OF_SGR_COLOUR[index % 8];
        // Where only the dark eight may be used, a bright one loses its intensity.
        if (index < BRIGHT || !bright_allowed) return colour;
        return static_cast<uint8_t>(colour | BRIGHT);
    }
    if (index < GREY_FIRST) {
        const int cube = index - CUBE_FIRST;
        return nearest_vga_colour(CUBE_LEVELS[cube / 36], CUBE_LEVELS[cube / 6 % 6], CUBE_LEVELS[cube % 6],
                                  bright_allowed);
    }
    const int grey = 8 + 10 * (index - GREY_FIRST);
    return nearest_vga_colour(grey, grey, grey, bright_allowed);
}

} // namespace cellview::ansi

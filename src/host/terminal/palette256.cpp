#include "host/terminal/palette256.h"

#include <cstdlib>

namespace host {

namespace {

constexpr unsigned CUBE_FIRST = 16;
constexpr unsigned GREY_FIRST = 232;
constexpr unsigned GREYS = 24;
// The six intensities of each axis of the cube.
constexpr unsigned CUBE_LEVELS[6] = {0, 95, 135, 175, 215, 255};

unsigned nearest_cube_level(unsigned value)
{
    unsigned best = 0;
    for (unsigned level = 1; level < 6; ++level) {
        if (std::abs(static_cast<int>(value) - static_cast<int>(CUBE_LEVELS[level])) <
            std::abs(static_cast<int>(value) - static_cast<int>(CUBE_LEVELS[best])))
            best = level;
    }
    return best;
}

// The grey ramp runs from 8 to 238 in steps of 10.
unsigned grey_value(unsigned step)
{
    return 8 + 10 * step;
}

unsigned distance(TerminalColour a, TerminalColour b)
{
    unsigned sum = 0;
    for (unsigned shift : {16u, 8u, 0u}) {
        const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        sum += static_cast<unsigned>(d * d);
    }
    return sum;
}

} // namespace

TerminalColour palette_rgb(unsigned index)
{
    if (index >= GREY_FIRST) {
        const unsigned grey = grey_value(index - GREY_FIRST);
        return grey << 16 | grey << 8 | grey;
    }
    const unsigned cube = index - CUBE_FIRST;
    return CUBE_LEVELS[cube / 36] << 16 | CUBE_LEVELS[cube / 6 % 6] << 8 | CUBE_LEVELS[cube % 6];
}

// The nearest of two candidates: the cube colour nearest on each axis, and
// the grey nearest to the mean, which serves dark and unsaturated colours
// better than the cube's coarse steps.
TerminalColour nearest_palette_colour(TerminalColour rgb)
{
    if (rgb == DEFAULT_COLOUR) return rgb;
    const unsigned cube = CUBE_FIRST + 36 * nearest_cube_level(rgb >> 16 & 0xFF) +
                          6 * nearest_cube_level(rgb >> 8 & 0xFF) + nearest_cube_level(rgb & 0xFF);
    const unsigned mean = ((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)) / 3;
    unsigned grey_step = mean < grey_value(0) ? 0 : (mean - grey_value(0) + 5) / 10;
    if (grey_step >= GREYS) grey_step = GREYS - 1;
    const unsigned grey = GREY_FIRST + grey_step;
    const unsigned chosen = distance(rgb, palette_rgb(grey)) < distance(rgb, palette_rgb(cube)) ? grey : cube;
    return PALETTE_COLOUR | chosen;
}

} // namespace host

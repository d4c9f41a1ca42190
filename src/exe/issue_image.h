// An issue as it is laid into memory or into an executable: the images back
// to back (the menu first), the item table, and the facts beside it. Each
// page pointer names a paragraph counted from the first image, with offset
// 0, so that whoever places the images adds where they lie.
#pragma once

#include "program/menu_items.h"

#include <cstdint>
#include <vector>

namespace cellview::mzexe {

struct IssueImage {
    std::vector<uint8_t> images;
    std::vector<cellview::MenuItem> items; // 1 to ITEM_CAPACITY entries
    cellview::ContentFacts facts{};
};

// An entry of a table placed in memory (the compiled-in one, or one loaded
// into the simulated PC), its page counted from the first image instead.
inline cellview::MenuItem counted_from_the_images(cellview::MenuItem placed)
{
    placed.page.segment = static_cast<uint16_t>(placed.page.segment - cellview::CONTENT_SEGMENT);
    return placed;
}

} // namespace cellview::mzexe

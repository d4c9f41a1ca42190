// An issue as it is laid into memory or into an executable: the images back
// to back (the menu first, then the pages, then the pages' own fonts and
// palettes), the item table, the facts and the look table beside it. Each
// page, font and palette pointer names a paragraph counted from the first
// image, with offset 0, so that whoever places the images adds where they
// lie.
#pragma once

#include "program/menu_items.h"

#include <cstdint>
#include <vector>

namespace cellview::mzexe {

struct IssueImage {
    std::vector<uint8_t> images;
    std::vector<cellview::MenuItem> items; // 1 to ITEM_CAPACITY entries
    cellview::ContentFacts facts{};
    std::vector<cellview::PageLook> looks; // one an entry, or none at all
};

// An entry of a table placed in memory (the compiled-in one, or one loaded
// into the simulated PC), its page counted from the first image instead.
inline cellview::MenuItem counted_from_the_images(cellview::MenuItem placed)
{
    placed.page.segment = static_cast<uint16_t>(placed.page.segment - cellview::CONTENT_SEGMENT);
    return placed;
}

// A look's font and palette moved by `segments` paragraphs, where it has them.
inline cellview::PageLook moved_by(cellview::PageLook look, int segments)
{
    if ((look.flags & cellview::LOOK_OWN_FONT) != 0)
        look.font.segment = static_cast<uint16_t>(look.font.segment + segments);
    if ((look.flags & cellview::LOOK_OWN_PALETTE) != 0)
        look.palette.segment = static_cast<uint16_t>(look.palette.segment + segments);
    return look;
}

} // namespace cellview::mzexe

// An issue as it is laid into memory or into an executable: the images back
// to back (the menu first), the item table, and the facts beside it. Each
// page pointer names a paragraph counted from the first image, with offset
// 0, so that whoever places the images adds where they lie.
#pragma once

#include "content/menu_items.h"

#include <cstdint>
#include <vector>

namespace host::issue {

struct IssueImage {
    std::vector<uint8_t> images;
    std::vector<cellview::MenuItem> items; // 1 to ITEM_CAPACITY entries
    cellview::ContentFacts facts{};
};

} // namespace host::issue

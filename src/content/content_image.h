// The menu and the fourteen pages as one block of cells, back to back in
// the order and with the heights of the item table; ansi2image makes it
// from the .ans art in this folder at build time.
#pragma once

#include "program/menu_items.h"

#include <stdint.h>

namespace cellview {

constexpr uint32_t CONTENT_IMAGE_BYTES = content_image_bytes();

extern const uint8_t content_image[];

} // namespace cellview

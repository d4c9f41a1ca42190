#include "content_layout.h"

#include "content/menu_items.h"

namespace cellview::ansi2image {
// The item table checks its own rules at compile time (content/menu_items.cpp).

std::vector<ImageFormat> content_images()
{
    std::vector<ImageFormat> images{{MENU_IMAGE_ROWS, true}};
    for (uint8_t rows : PAGE_ROWS)
        images.push_back({rows, false});
    return images;
}

std::vector<ansi::MenuBar> menu_bars()
{
    std::vector<ansi::MenuBar> bars;
    for (const MenuItem& item : menu_items)
        bars.push_back({item.col, item.row, item.width});
    return bars;
}

} // namespace cellview::ansi2image

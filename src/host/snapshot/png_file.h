// Writes a rendered picture of the screen as a PNG file.
#pragma once

#include "pc/renderer.h"

#include <string>

namespace host {

// Writes `image` to `path` as 8-bit RGB; on failure returns false and says
// why in `error`.
bool write_png(const std::string& path, const pc::RgbImage& image, std::string& error);

} // namespace host

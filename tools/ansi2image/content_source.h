// The C++ source that builds the content image into the host program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cellview::ansi2image {

// Defines cellview::content_image as declared in content/content_image.h.
std::string content_image_source(const std::vector<uint8_t>& image);

} // namespace cellview::ansi2image

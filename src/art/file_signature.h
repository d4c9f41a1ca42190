// What a file is when it is not art: named from its first bytes, the
// signatures that archives, images, sound, video, programs and documents
// begin with. Art has no signature of its own beyond XBin's and Tundra's,
// which the readers take, so a file without one of these is read as art,
// whatever control bytes it holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cellview::ansi {

// "is a PNG image", "is an MP4/M4A audio file", ...; empty when the file
// begins with none of the signatures known.
std::string other_kind_of_file(const std::vector<uint8_t>& file);

// Whether the file is a pack of files that the pack reader opens (.zip,
// .lha/.lzh, .arj, .rar, .7z), by its signature.
bool is_pack(const std::vector<uint8_t>& file);

} // namespace cellview::ansi

// The packs art comes in, read straight from their bytes, nothing
// extracted to disk: .zip, .lha/.lzh, .rar and .7z through libarchive, and
// .arj, which libarchive does not read, through a reader of our own. A
// pack opens like a folder of its members, its FILE_ID.DIZ first, as the
// pack's description; a member that is a pack itself is listed, not
// opened.
#pragma once

#include "host/issue/art_files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host::issue {

// How much a pack may unpack to in all, so that a small file that unpacks
// to gigabytes stops early.
constexpr size_t MOST_PACK_BYTES = 64 * 1024 * 1024;

// Adds the art members of the pack `name` (its bytes `pack`) to `read`,
// named "name/member" and labelled "label/member"; what cannot be read is
// said in read.errors. A PackReader for read_art_paths.
void read_pack(const std::string& name, const std::string& label, const std::vector<uint8_t>& pack,
               ReadArt& read);

} // namespace host::issue

// Packs made in a test with libarchive's own writer, from names and
// contents, for what opens them like folders.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test {

using Members = std::vector<std::pair<std::string, std::string>>;

// A pack in libarchive's `format` (ARCHIVE_FORMAT_ZIP, ARCHIVE_FORMAT_7ZIP).
inline std::vector<uint8_t> pack_of(int format, const Members& members)
{
    std::vector<uint8_t> bytes(1 << 20);
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_set_format(writer, format);
    archive_write_open_memory(writer, bytes.data(), bytes.size(), &used);
    for (const auto& [name, contents] : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(contents.size()));
        archive_write_header(writer, entry);
        archive_write_data(writer, contents.data(), contents.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    bytes.resize(used);
    return bytes;
}

} // namespace test

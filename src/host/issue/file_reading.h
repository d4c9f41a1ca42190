// Reading the files an issue is made of: a regular file only, checked
// before it is opened (a FIFO would wait for a writer for ever, a device
// could give bytes without end), and at most a bound of bytes, named in
// the message that refuses a larger file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::issue {

// An art file larger than this is refused: the tallest art a page or the
// viewer shows takes far fewer bytes, even with a sequence for every cell.
constexpr size_t LARGEST_ART_FILE_BYTES = 16u << 20;
// A manifest lists at most a menu's entries; this leaves room for comments.
constexpr size_t LARGEST_MANIFEST_BYTES = 1u << 20;

struct FileBytes {
    std::optional<std::vector<uint8_t>> bytes;
    std::string error; // "PATH: why", when there are no bytes
};

// Why `path` (followed where it is a link) is not a regular file, as in
// "is a folder, not a file"; empty when it is one. "cannot be read: ..."
// when it cannot even be looked at.
std::string why_not_a_regular_file(const std::string& path);

// "16 MiB", "1 MiB", "512 bytes": a bound as messages say it.
std::string size_in_words(size_t bytes);

// What refuses the file `path` for holding more than `most_bytes`.
std::string file_too_large(const std::string& path, size_t most_bytes);

// The bytes of the regular file at `path`, or an error when it is not
// one, cannot be read or holds more than `most_bytes`.
FileBytes read_regular_file(const std::string& path, size_t most_bytes);

} // namespace host::issue

// Writing an output file whole or not at all: the bytes go to a temporary
// file beside it, which then takes the file's name, so that a failed or
// interrupted run never leaves a half-written file under that name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cellview::mzexe {

// With `replace` false an existing file is left alone and the write fails.
// Throws std::runtime_error naming the file and why.
void write_whole_file(const std::string& path, const std::vector<uint8_t>& bytes, bool replace);

} // namespace cellview::mzexe

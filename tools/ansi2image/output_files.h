// Writing the converter's results so that a failed run leaves none behind.
#pragma once

#include <string>
#include <vector>

namespace cellview::ansi2image {

struct OutputFile {
    std::string path;
    std::string contents;
};

// Writes every file as cellview::OutputFile does, putting them in place only
// once all are written. On failure returns false with `error` naming the
// path, leaving every target as it was.
bool write_outputs(const std::vector<OutputFile>& files, std::string& error);

// Removes regular files left by an earlier run, so that a build that now
// fails cannot go on with stale ones; devices, folders and links stay.
void remove_outputs(const std::vector<std::string>& paths);

} // namespace cellview::ansi2image

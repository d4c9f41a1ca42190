// Writing the converter's results so that a failed run leaves none behind.
#pragma once

#include <string>
#include <vector>

namespace cellview::ansi2image {

struct OutputFile {
    std::string path;
    std::string contents;
};

// Writes every file under a temporary name, then renames them into place
// only once all are written. On failure returns false with `error` set,
// having removed the temporaries and the targets.
bool write_outputs(const std::vector<OutputFile>& files, std::string& error);

// Removes outputs of an earlier run, so that a build that now fails cannot
// go on with stale ones.
void remove_outputs(const std::vector<std::string>& paths);

} // namespace cellview::ansi2image

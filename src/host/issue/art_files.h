// The art files named on a command line: each file as it is, each folder
// as the art files in it, sorted by name. A path or file that cannot be
// read is said in one line and the others are read all the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::issue {

struct ArtFile {
    std::string name; // as messages name it: the path given, or folder/file
    std::vector<uint8_t> bytes;
};

struct ReadArt {
    std::vector<ArtFile> files;
    std::vector<std::string> errors; // one line each: "path: why"
};

// Whether a file in a folder is taken for art, by its name's ending.
bool has_art_ending(const std::string& name);

ReadArt read_art_paths(const std::vector<std::string>& paths);

} // namespace host::issue

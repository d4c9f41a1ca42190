// The art files named on a command line: each file as it is, each folder
// as the art files in it, sorted by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::issue {

struct ArtFile {
    std::string name; // as messages name it: the path given, or folder/file
    std::vector<uint8_t> bytes;
};

// The files named, listed without reading them, so that only those that
// will be shown need be read.
struct ListedArt {
    std::vector<std::string> names;  // as messages name them
    std::vector<std::string> errors; // one line each; any error: nothing to show
};

struct ReadArt {
    std::vector<ArtFile> files;
    std::vector<std::string> errors; // one line each; any error: nothing to show
};

// Whether a file in a folder is taken for art, by its name's ending.
bool has_art_ending(const std::string& name);

// A folder's regular files with an art ending; a path named on its own must
// be a regular file.
ListedArt list_art_paths(const std::vector<std::string>& paths);

// The listed files read, each at most LARGEST_ART_FILE_BYTES.
ReadArt read_art_paths(const std::vector<std::string>& paths);

} // namespace host::issue

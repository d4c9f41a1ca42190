// The art files named on a command line: each file as it is, each folder
// as the art files under it, its subfolders walked, sorted by name. A path
// or file that cannot be read is said in one line and the others are read
// all the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host::issue {

// How far a folder is walked: folders below it, and files in all.
constexpr int DEEPEST_FOLDER = 8;
constexpr size_t MOST_FILES_READ = 2000;
// A file larger than this is no art file; its first bytes still name it.
constexpr size_t LARGEST_ART_FILE = 16 * 1024 * 1024;

struct ArtFile {
    std::string name; // as messages name it: the path given, or folder/file
    std::vector<uint8_t> bytes;
    std::string label; // what the menu calls it without a title; empty: the file's name
};

struct ReadArt {
    std::vector<ArtFile> files;
    std::vector<std::string> errors; // one line each: "path: why"
};

// Whether a file in a folder is taken for art, by its name's ending.
bool has_art_ending(const std::string& name);

// One file unpacked from a pack, its path inside the pack.
struct PackMember {
    std::string path;
    std::vector<uint8_t> bytes;
};

// Adds the members of the pack `name` to `read` as a folder's files are:
// those with an art ending, its FILE_ID.DIZ (its description) first, then
// in name order, each named "name/path" and labelled "label/path"; a
// member that is itself a pack is said in read.errors and not opened.
void take_pack_members(const std::string& name, const std::string& label, std::vector<PackMember> members,
                       ReadArt& read);

// Opens a pack (see art_packs.h): its members are added to `read` in its
// place. Kept apart so that what has no pack reader (a web page) builds
// without one.
using PackReader = void (*)(const std::string& name, const std::string& label,
                            const std::vector<uint8_t>& pack, ReadArt& read);

// Without a pack reader, a pack is read as a file, which is not art.
ReadArt read_art_paths(const std::vector<std::string>& paths, PackReader read_pack = nullptr);

} // namespace host::issue

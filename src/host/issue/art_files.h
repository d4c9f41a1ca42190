// The art files named on a command line: each file as it is, each folder
// as the art files under it, its subfolders walked, sorted by name; a pack
// as the art files in it. A path or file that cannot be read is said in
// one line and the others are read all the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::issue {

// How far a folder is walked: folders below it, and files in all.
constexpr int DEEPEST_FOLDER = 8;
constexpr size_t MOST_FILES_READ = 2000;
// A pack is read whole to be opened, at most this many bytes.
constexpr size_t LARGEST_PACK_BYTES = 64u << 20;

struct ArtFile {
    std::string name; // as messages name it: the path given, or folder/file
    std::vector<uint8_t> bytes;
    std::string label; // what the menu calls it without a title; empty: the file's name
};

// The files named, listed without reading them, so that only those that
// will be shown need be read; a pack's members are held, as its pack had
// to be read to list them.
struct ListedArt {
    std::vector<std::string> names;  // as messages name them
    std::vector<std::string> labels; // as the menu names them; empty: by the file's name
    std::vector<std::optional<std::vector<uint8_t>>> held; // a pack member's bytes
    std::vector<std::string> errors;                       // one line each: "path: why"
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

// A folder's regular files with an art ending, its subfolders walked; a
// path named on its own must be a regular file. A pack, where there is a
// pack reader, is read and listed as its members; without one it is a
// file, which is not art.
ListedArt list_art_paths(const std::vector<std::string>& paths, PackReader read_pack = nullptr);

// The listed files read, each at most LARGEST_ART_FILE_BYTES.
ReadArt read_art_paths(const std::vector<std::string>& paths, PackReader read_pack = nullptr);

} // namespace host::issue

// The manifest of an issue folder, a small text file of our own:
//
//   # a comment; blank lines are skipped
//   title Cellview Issue 1
//   menu menu.ans
//   editorial.ans | Editorial | rows 49, bar 58 3 11
//   deep_sea_dive.ans | Deep Sea Dive | 80x50
//   glow.ans | | ice on
//
// The title comes first; `menu FILE` names an optional menu image; then one
// line an entry, in menu order: the file, of any format the viewer reads,
// its label (empty: the SAUCE title or the file's name) and options
// separated by commas. Each page is shown as the viewer shows its file, in
// the font, palette and dot width it brings. Options: `80x50` (not for art
// with a font of its own, whose height sets the rows); `ice on` / `ice off`
// (where the file has no SAUCE record to say, and not for XBin, ADF, IDF
// or Tundra art, whose header says); `rows N`, the page's height with its
// closing row of zero cells (default: the art's height and one row more),
// which a scrolling page of character art shows as it moves by half a row;
// an 80x50 page, at most 50 rows, is shown whole and still, so its rows are
// all art (default: the art's height), as are binary art's rows, which `rows
// N` can only add to; `bar COLUMN ROW WIDTH`, 1-based, where the menu file
// draws the entry's bar (needed with a menu file); `width N`, the columns
// the art is drawn in where the file has no SAUCE record to say (not for
// XBin, ADF, IDF or Tundra art either).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host::issue {

constexpr const char* MANIFEST_NAME = "issue.manifest";
constexpr int WIDTH_OPTION_MAX = 1024; // the widest art read

struct ManifestBar {
    int column; // 0-based, as the item table stores it
    int row;
    int width;
};

struct ManifestEntry {
    int line; // 1-based, for messages
    std::string file;
    std::string label;
    int rows = 0;  // 0: the art's own height and one row of zero cells
    int width = 0; // 0: as the file says, or 80
    bool lines_50 = false;
    std::optional<bool> ice_colours;
    std::optional<ManifestBar> bar;
};

struct Manifest {
    std::string title;
    std::string menu_file; // empty: the menu is generated
    int menu_line = 0;
    std::vector<ManifestEntry> entries;
};

struct ParsedManifest {
    Manifest manifest;
    std::vector<std::string> errors; // "name:row:column: message"
};

// Whether `name` names a file of the folder itself: not empty, no '/', not
// "." or "..". The manifest's entries and menu file are such names.
bool names_a_file_in_the_folder(const std::string& name);

// `name` is how messages name the manifest. A UTF-8 byte order mark at the
// start is skipped; control bytes in the messages are written as \xNN.
ParsedManifest parse_manifest(const std::string& text, const std::string& name);

} // namespace host::issue

// The command line of the snapshot tool: which keys to press, which frame to
// capture and where to write it; or the whole page of each file named, as
// one picture.
#pragma once

#include "host/keys/key_script.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

constexpr uint64_t DEFAULT_SNAPSHOT_FRAME = 100;
constexpr unsigned LARGEST_SCALE = 4;
constexpr unsigned WIDEST_THUMBNAIL = 4096;

// The help, for the command as it was named: `snapshot` in the build
// folder, `cellview-snapshot` where it is installed.
std::string snapshot_usage(const std::string& name);

struct SnapshotOptions {
    std::vector<KeyEvent> keys;
    uint64_t frame = DEFAULT_SNAPSHOT_FRAME;
    std::string png_path;               // empty: no picture
    std::string cells_path;             // empty: no cell dump
    std::vector<std::string> art_paths; // art files and folders to show; none: the shipped issue
    bool whole = false;                 // each file's whole page instead of a screen
    unsigned scale = 1;                 // pixels a pixel, across and down, 1 to LARGEST_SCALE
    unsigned thumbnail_width = 0;       // 0: full size
};

struct ParsedSnapshotOptions {
    SnapshotOptions options;
    bool help = false;
    std::string error; // empty when the command line was good
};

ParsedSnapshotOptions parse_snapshot_options(const std::vector<std::string>& arguments);

} // namespace host

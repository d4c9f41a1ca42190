// The command line of the snapshot tool: which keys to press, which frame to
// capture and where to write it.
#pragma once

#include "host/keys/key_script.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

constexpr uint64_t DEFAULT_SNAPSHOT_FRAME = 100;

// The help, for the command as it was named: `snapshot` in the build
// folder, `cellview-snapshot` where it is installed.
std::string snapshot_usage(const std::string& name);

struct SnapshotOptions {
    std::vector<KeyEvent> keys;
    uint64_t frame = DEFAULT_SNAPSHOT_FRAME;
    std::string png_path;               // empty: no picture
    std::string cells_path;             // empty: no cell dump
    std::vector<std::string> art_paths; // art files and folders to show; none: the shipped issue
};

struct ParsedSnapshotOptions {
    SnapshotOptions options;
    bool help = false;
    std::string error; // empty when the command line was good
};

ParsedSnapshotOptions parse_snapshot_options(const std::vector<std::string>& arguments);

} // namespace host

// Art files a visitor hands the page (dropped or chosen), on their way to
// an issue of their own: the files' names and bytes, as they came.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct OwnFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// Whether this build can turn a visitor's files into an issue.
bool own_files_supported();

// Builds an issue from `files` for the next run of the program; returns
// false, with the messages for the visitor in `messages`, when the files
// make no issue or this build cannot open them.
bool open_own_files(const std::vector<OwnFile>& files, std::string& messages);

} // namespace host

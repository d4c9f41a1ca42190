// Art files a visitor hands the page (dropped or chosen), on their way to
// an issue of their own: the files' names and bytes, as they came.
#pragma once

#include "host/issue/issue_builder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

using OwnFile = issue::ArtFile;

// Builds an issue from `files` for the next run of the program to show
// (own_issue()); a file named "pack.zip/member" is a member of a pack the
// page unpacked, taken as the command takes a pack's members.; returns false when the files make none.
// `messages` gets what `cellview FILE...` prints for the same files, a line each: the errors, or the warnings
// of the issue built.
bool open_own_files(const std::vector<OwnFile>& files, std::string& messages);

// The page reads all the files it is given before it builds an issue of
// them, into memory that a WebAssembly module can hold: at most this many
// bytes of them at once.
constexpr size_t LARGEST_OWN_FILES_BYTES = 256u << 20;

// What the page says of files of `bytes` in all, more than
// LARGEST_OWN_FILES_BYTES.
std::string refusal_of_files_together(uint64_t bytes);

// What cellview says of a file named `name` larger than
// issue::LARGEST_ART_FILE_BYTES, which is never read.
std::string refusal_of_large_file(const std::string& name);

// The issue the last open_own_files built, or none: the built-in issue.
const issue::BuiltIssue* own_issue();

} // namespace host

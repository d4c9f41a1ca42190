// An issue folder: art files and a manifest (see manifest.h) that lists
// them in menu order, and optionally a menu image of its own. It is built
// as the shipped issue is: every image must keep the program's rules, and
// a file that breaks one is refused with file:row:column.
#pragma once

#include "exe/issue_image.h"

#include <optional>
#include <string>
#include <vector>

namespace host::issue {

bool has_manifest(const std::string& folder);

struct FolderBuild {
    std::optional<cellview::mzexe::IssueImage> issue; // empty when there are errors
    std::vector<std::string> errors;                  // one line each
};

FolderBuild build_issue_folder(const std::string& folder);

} // namespace host::issue

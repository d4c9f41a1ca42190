// An issue folder: art files and a manifest (see manifest.h) that lists
// them in menu order, and optionally a menu image of its own. It is built
// as the shipped issue is: every image must keep the program's rules, and
// a file that breaks one is refused with file:row:column.
#pragma once

#include "art/art_view.h"
#include "exe/issue_image.h"
#include "host/issue/manifest.h"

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

// How an entry is shown, from its manifest line and the file's bytes and
// look: in 80x50 where either says so; with iCE colours as the file's SAUCE
// record says where it has one, else as the manifest says.
struct EntryShown {
    bool lines_50;
    bool ice_colours;
};
EntryShown entry_shown(const ManifestEntry& entry, const std::vector<uint8_t>& file,
                       const cellview::ansi::ArtLook& look);

} // namespace host::issue

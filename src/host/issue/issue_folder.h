// An issue folder: art files and a manifest (see manifest.h) that lists
// them in menu order, and optionally a menu image of its own. It is built
// as the shipped issue is: every image must keep the program's rules, and
// a file that breaks one is refused with file:row:column.
#pragma once

#include "art/art_view.h"
#include "exe/issue_image.h"
#include "host/issue/file_reading.h"
#include "host/issue/manifest.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host::issue {

bool has_manifest(const std::string& folder);

struct FolderBuild {
    std::optional<cellview::mzexe::IssueImage> issue; // empty when there are errors
    std::vector<std::string> errors;                  // one line each, safe to print (message_text.h)
};

// The folder's files as they are read from disk: regular files only, at
// most the bounds of file_reading.h.
FolderBuild build_issue_folder(const std::string& folder);

// Gives the bytes of the file `name` of the folder, at most `most_bytes`,
// or an error naming it. The builder asks only for names that
// names_a_file_in_the_folder (manifest.h) allows.
using ReadFolderFile = std::function<FileBytes(const std::string& name, size_t most_bytes)>;

// The same with the files read by `read`; `folder` names them in messages.
FolderBuild build_issue_folder(const std::string& folder, const ReadFolderFile& read);

// How an entry is shown, from its manifest line and the file's bytes and
// look: in 80x50 where either says so; with iCE colours as the file's SAUCE
// record says where it has one, else as the manifest says.
struct EntryShown {
    bool lines_50;
    bool ice_colours;
};
EntryShown entry_shown(const ManifestEntry& entry, const std::vector<uint8_t>& file,
                       const cellview::ansi::ArtLook& look);

// How an entry's file is read: in the manifest's width where the file has
// no SAUCE record, which says its own.
cellview::ansi::ViewOptions entry_view_options(const ManifestEntry& entry, const std::vector<uint8_t>& file);

} // namespace host::issue

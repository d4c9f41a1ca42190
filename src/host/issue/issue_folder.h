// An issue folder: art files and a manifest (see manifest.h) that lists
// them in menu order, and optionally a menu image of its own. It is built
// as the shipped issue is: every image must keep the program's rules, and
// a file that breaks one is refused with file:row:column.
#pragma once

#include "art/art_format.h"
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

// Every line is safe to print (message_text.h).
struct FolderBuild {
    std::optional<cellview::mzexe::IssueImage> issue; // empty when there are errors
    std::vector<std::string> errors;                  // one line each
    // What the VGA cannot show as a file asks, which no folder could
    // change: a font the program does not have, more colours than a
    // palette holds. Said; the pages are built.
    std::vector<std::string> warnings;
    // For each entry, what its SAUCE record says of its page (as
    // BuiltIssue::captions), empty for a page without one.
    std::vector<std::string> captions;
    bool legacy_aspect = false; // a page is drawn for the stretched pixels of a CRT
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

// How an entry is shown, from its manifest line and the file `name`'s
// bytes and look: drawn for 80x50 where either says so (a font of the
// page's own sets its rows instead, page_look.h); with iCE colours as the
// file says where its SAUCE record or its format's header does, else as
// the manifest says.
struct EntryShown {
    bool lines_50;
    bool ice_colours;
};
EntryShown entry_shown(const ManifestEntry& entry, const std::vector<uint8_t>& file, const std::string& name,
                       const cellview::ansi::ArtLook& look);

// Whether art of this format says its own width and whether it blinks, in
// a header of its own, so that the manifest cannot say them.
bool says_its_own_width_and_colours(cellview::ansi::ArtFormat format);

// How an entry's file `name` is read: in the manifest's width where the
// file has no SAUCE record or header of its format to say its own.
cellview::ansi::ViewOptions entry_view_options(const ManifestEntry& entry, const std::vector<uint8_t>& file,
                                               const std::string& name);

} // namespace host::issue

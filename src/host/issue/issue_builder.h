// An issue built at run time from art files, for the simulated PC to show
// in place of the shipped one: each file converted for viewing, one page
// however tall or wide (up to PAGE_COLUMNS_MAX), a generated menu listing
// them all on as many menu screens as they need.
#pragma once

#include "art/art_view.h"
#include "exe/issue_image.h"
#include "host/issue/art_files.h"
#include "host/issue/file_reading.h"
#include "host/issue/manifest.h"
#include "host/issue/page_look.h"
#include "host/issue/shown_page.h"
#include "sim/binding.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host::issue {

using cellview::ansi::ViewOptions;

// The value of --width: a whole number of columns from 1 to the widest
// art read; nullopt for anything else.
std::optional<int> parse_width(const std::string& text);

struct BuiltIssue {
    cellview::sim::IssueContent content;
    // Every line is safe to print (message_text.h).
    std::vector<std::string> warnings; // file:row:column lines, then what the command should say
    std::vector<std::string> errors;   // one line each; any error: nothing to show
    // A line for each file that is not shown because it is not art or could
    // not be read: "name: why". Said after the viewer gives the screen back.
    std::vector<std::string> not_opened;
    size_t files_shown = 0;
    size_t files_left_out = 0;     // more than the item table holds
    bool opens_first_page = false; // one file: shown at once as a page
    bool legacy_aspect = false;    // a file shown is drawn for the stretched pixels of a CRT
    // For each entry, what its SAUCE record says of its page, for a status
    // line or a window's title while it is open: "title - artist, group,
    // CCYY-MM-DD" of what is given, in UTF-8 and safe to print; empty for
    // a page without a SAUCE record. None for an issue folder's entries.
    std::vector<std::string> captions;
};

// Gives the bytes of the `index`th file named, or an error naming it. It
// may be called for several files at once, from threads of its own.
using ReadArtFile = std::function<FileBytes(size_t index)>;

// How a file is viewed; without one, cellview::ansi::view_art of its bytes
// read with the ViewOptions given.
using ArtViewer = std::function<cellview::ansi::ViewedArt(const ArtFile&)>;

// Builds from the files listed, in order, each read by `read` (which may be
// called for several files at once, from threads of its own): the files
// past those the item table holds are counted, never read; pages that do
// not all fit in the simulated PC's memory go to the page file. `heading`
// tops the menu, with how many files were left out. A file that cannot be
// read or is not art is left out and said in `not_opened`, after the lines
// of listed.errors (paths that could not be listed); only when no file is
// art is nothing built, and then these lines are the errors.
BuiltIssue build_issue(const ListedArt& listed, const ReadArtFile& read, const std::string& heading,
                       const ArtViewer& view = {}, const ViewOptions& options = {});

// The same for names alone, each file labelled by its name.
BuiltIssue build_issue(const std::vector<std::string>& names, const ReadArtFile& read,
                       const std::string& heading, const ArtViewer& view = {},
                       const ViewOptions& options = {});

// The same from bytes at hand, so that anything that has the bytes (a web
// page, a test) can use it; `not_read` are the lines of files that could
// not be read.
BuiltIssue build_issue(const std::vector<ArtFile>& files, const std::string& heading,
                       const std::vector<std::string>& not_read = {}, const ArtViewer& view = {},
                       const ViewOptions& options = {});

// What tops the menu of the files named in `paths` (files, or one
// folder), `file_count` of them in all.
std::string menu_heading(const std::vector<std::string>& paths, size_t file_count);

// Builds an issue folder from its manifest (see issue_folder.h), strictly.
BuiltIssue build_issue_from_folder(const std::string& folder);

// Lists the files and folders named and builds the issue from them, packs
// opened with `read_pack`. One folder with a manifest is built as an issue
// folder, strictly.
BuiltIssue build_issue_from_paths(const std::vector<std::string>& paths, PackReader read_pack = nullptr,
                                  const ViewOptions& options = {});

// The same for the simulated PC to show: an issue folder whose pages do
// not fit in its memory has them moved to the page file.
BuiltIssue build_issue_to_view(const std::vector<std::string>& paths, PackReader read_pack = nullptr,
                               const ViewOptions& options = {});

// The same issue with every page moved from memory to the page file, and a
// row buffer after the menu's screens in their place.
cellview::mzexe::IssueImage stored_in_page_file(const cellview::mzexe::IssueImage& issue);

// An issue's page pointers moved from paragraphs counted from the images to
// the segments where the simulated PC loads them, and back.
cellview::sim::IssueContent placed_at_content_segment(cellview::mzexe::IssueImage issue);
cellview::mzexe::IssueImage counted_from_the_images(const cellview::sim::IssueContent& content);

} // namespace host::issue

// An issue built at run time from art files, for the simulated PC to show
// in place of the shipped one: each file converted for viewing, a tall one
// as consecutive parts, a generated menu listing them all.
#pragma once

#include "exe/issue_image.h"
#include "host/issue/art_files.h"
#include "sim/binding.h"

#include <string>
#include <vector>

namespace host::issue {

// The item table's limit on a page's height.
constexpr int TALLEST_PAGE_ROWS = 255;
constexpr int ROWS_80X50 = 50;

// Whether a page is shown in 80x50 text: art drawn for it, when it fits
// the screen; taller, it is shown in 80x25, scrolling.
inline bool shown_in_80x50(bool drawn_for_80x50, int rows)
{
    return drawn_for_80x50 && rows <= ROWS_80X50;
}

struct BuiltIssue {
    cellview::sim::IssueContent content;
    std::vector<std::string> warnings; // file:row:column lines, then what the command should say
    std::vector<std::string> errors;   // one line each; any error: nothing to show
    size_t files_shown = 0;
    size_t files_left_out = 0;     // more than the menu or the memory holds
    bool opens_first_page = false; // one file: shown at once as a page
};

// Builds from the files' bytes alone, so that anything that has the bytes
// (a command line, a web page) can use it. `heading` tops the menu.
BuiltIssue build_issue(const std::vector<ArtFile>& files, const std::string& heading);

// What tops the menu of the files named in `paths` (files, or one
// folder), `file_count` of them in all.
std::string menu_heading(const std::vector<std::string>& paths, size_t file_count);

// Builds an issue folder from its manifest (see issue_folder.h), strictly.
BuiltIssue build_issue_from_folder(const std::string& folder);

// Reads the files and folders named and builds the issue from them; the
// reading errors come first. One folder with a manifest is built as an
// issue folder.
BuiltIssue build_issue_from_paths(const std::vector<std::string>& paths);

// An issue's page pointers moved from paragraphs counted from the images to
// the segments where the simulated PC loads them, and back.
cellview::sim::IssueContent placed_at_content_segment(cellview::mzexe::IssueImage issue);
cellview::mzexe::IssueImage counted_from_the_images(const cellview::sim::IssueContent& content);

} // namespace host::issue

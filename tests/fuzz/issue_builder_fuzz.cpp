// Arbitrary files through the run-time issue builder, and an arbitrary
// manifest with them through the issue folder builder: never a crash,
// never a file asked for outside the folder, never a message a terminal
// would obey; a built issue always fits the simulated PC's memory and the
// menu, and every entry's page, font and palette lie inside the images,
// those of an issue folder too.
#include "host/issue/generated_menu.h"
#include "host/issue/issue_builder.h"
#include "host/issue/issue_folder.h"
#include "host/issue/manifest.h"
#include "host/issue/message_text.h"
#include "pc_facts/text_mode.h"
#include "program/page_looks.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// Files are separated by this byte sequence in the input; the first is
// the manifest.
constexpr char SEPARATOR[] = "\xfe\xfe";
constexpr size_t LARGEST_FILE_COUNT = 45;

void check_lines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        if (!host::issue::is_message_text(line)) __builtin_trap();
    }
}

// Taken by value: the tables are packed.
size_t image_offset(cellview::FarPointer at)
{
    return (size_t{at.segment} - cellview::CONTENT_SEGMENT) * 16 + at.offset;
}

// No look table, or a look an entry whose blocks lie inside the images.
void check_looks(const cellview::sim::IssueContent& content)
{
    if (content.looks.empty()) return;
    if (content.looks.size() != content.items.size()) __builtin_trap();
    for (const cellview::PageLook& look : content.looks) {
        if ((look.flags & cellview::LOOK_OWN_FONT) != 0) {
            if (look.font_height < 1 || look.font_height > 32) __builtin_trap();
            const size_t glyphs = (look.flags & cellview::LOOK_512_GLYPHS) != 0 ? 512 : 256;
            if (image_offset(look.font) + glyphs * look.font_height > content.images.size()) __builtin_trap();
        }
        if ((look.flags & cellview::LOOK_OWN_PALETTE) != 0 &&
            image_offset(look.palette) + cellview::PALETTE_BYTES > content.images.size())
            __builtin_trap();
    }
}

void check_built(const host::issue::BuiltIssue& built)
{
    check_lines(built.errors);
    check_lines(built.warnings);
    if (!built.errors.empty()) return;
    const cellview::sim::IssueContent& content = built.content;
    if (content.images.size() > cellview::sim::CONTENT_CAPACITY_BYTES) __builtin_trap();
    if (content.items.empty() || content.items.size() > static_cast<size_t>(host::issue::MENU_ENTRIES_MAX))
        __builtin_trap();
    // Every page lies whole in memory or in the page file, at a width the
    // viewer shows.
    for (const cellview::MenuItem& item : content.items) {
        if (!cellview::page_width_shown(item)) __builtin_trap();
        const size_t bytes = size_t{item.rows} * item.columns * 2;
        if (item.source == cellview::PAGE_IN_FILE) {
            if (item.file_offset + bytes > content.page_file.size()) __builtin_trap();
            continue;
        }
        if (image_offset(item.page) + bytes > content.images.size()) __builtin_trap();
    }
    check_looks(content);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> pieces;
    for (size_t start = 0; pieces.size() < LARGEST_FILE_COUNT;) {
        const size_t end = input.find(SEPARATOR, start);
        pieces.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + sizeof SEPARATOR - 1;
    }

    // The pieces after the first as art files of a command line.
    std::vector<host::issue::ArtFile> files;
    for (size_t i = 1; i < pieces.size(); ++i)
        files.push_back({"f" + std::to_string(i) + (i % 3 == 0 ? ".bin" : ".ans"),
                         std::vector<uint8_t>(pieces[i].begin(), pieces[i].end()),
                         {}});
    check_built(host::issue::build_issue(files, pieces.front()));

    // The first piece as the manifest of a folder that holds the others.
    std::map<std::string, std::string> folder{{host::issue::MANIFEST_NAME, pieces.front()}};
    for (const host::issue::ArtFile& file : files)
        folder[file.name] = std::string(file.bytes.begin(), file.bytes.end());
    const host::issue::ReadFolderFile read = [&folder](const std::string& name, size_t most_bytes) {
        if (!host::issue::names_a_file_in_the_folder(name)) __builtin_trap();
        const auto found = folder.find(name);
        if (found == folder.end())
            return host::issue::FileBytes{std::nullopt, "folder/" + name + ": no such file"};
        if (found->second.size() > most_bytes) return host::issue::FileBytes{std::nullopt, "too large"};
        return host::issue::FileBytes{std::vector<uint8_t>(found->second.begin(), found->second.end()), {}};
    };
    const host::issue::FolderBuild built = host::issue::build_issue_folder("folder", read);
    check_lines(built.errors);
    check_lines(built.warnings);
    check_lines(built.captions);
    if (!built.issue) return 0;
    if (built.issue->items.size() > static_cast<size_t>(host::issue::MENU_CAPACITY)) __builtin_trap();
    if (built.captions.size() != built.issue->items.size()) __builtin_trap();
    // Its pages, fonts and palettes lie inside its images, as they are placed for the simulated PC.
    const cellview::sim::IssueContent placed = host::issue::placed_at_content_segment(*built.issue);
    for (const cellview::MenuItem& item : placed.items) {
        if (!cellview::page_width_shown(item)) __builtin_trap();
        if (image_offset(item.page) + size_t{item.rows} * item.columns * 2 > placed.images.size())
            __builtin_trap();
    }
    check_looks(placed);
    return 0;
}

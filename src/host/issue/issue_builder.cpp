#include "host/issue/issue_builder.h"

#include "art_view.h"
#include "host/issue/generated_menu.h"
#include "host/issue/issue_folder.h"

#include <algorithm>
#include <charconv>

namespace host::issue {
namespace {

using cellview::ansi::ViewedArt;

// One entry of the menu: a file, its page as the viewer shows it.
struct Page {
    std::string label;
    std::string artist;
    cellview::ansi::CellImage image;
    bool lines_50;
    bool ice_colours;

    size_t bytes() const { return image.bytes().size(); }
};

std::string base_name(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The menu shows CP437: bytes of a file name outside printable ASCII (UTF-8
// sequences) become '?'.
std::string printable(const std::string& name)
{
    std::string shown = name;
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E) c = '?';
    }
    return shown;
}

Page convert(const ArtFile& file, const ViewOptions& options, std::vector<std::string>& warnings)
{
    const ViewedArt art = cellview::ansi::view_art(file.bytes, file.name, options);
    for (const cellview::ansi::Diagnostic& warning : art.warnings)
        warnings.push_back(cellview::ansi::format_diagnostic(file.name, warning));

    const int rows = art.image.rows();
    bool lines_50 = art.look.lines_50;
    if (lines_50 && rows > ROWS_80X50) {
        warnings.push_back(file.name + ": drawn for 80x50 text but " + std::to_string(rows) +
                           " rows tall; shown in 80x25, scrolling");
        lines_50 = false;
    }
    if (lines_50 && art.image.columns() > COLUMNS_80X50_MAX) {
        warnings.push_back(file.name + ": drawn for 80x50 text but " + std::to_string(art.image.columns()) +
                           " columns wide; shown in 80x25");
        lines_50 = false;
    }
    const std::string label = art.look.title.empty() ? printable(base_name(file.name)) : art.look.title;
    return Page{label, art.look.author,
                shown_page(art.image, lines_50 ? ROWS_80X50 : cellview::SCREEN_ROWS, file.name, warnings),
                lines_50, art.look.ice_colours};
}

// As many of the page's rows as fit in `room` bytes; returns the rows kept.
int keep_rows_that_fit(Page& page, size_t room)
{
    const size_t row_bytes = static_cast<size_t>(page.image.columns()) * 2;
    const int rows = static_cast<int>(std::min<size_t>(static_cast<size_t>(page.image.rows()), room / row_bytes));
    page.image.resize_rows(rows);
    return rows;
}

void set_flag(cellview::ItemFlags& flags, size_t item)
{
    flags.bits[item / 8] = static_cast<uint8_t>(flags.bits[item / 8] | 1u << (item % 8));
}

std::vector<std::string> not_text_art(const std::vector<ArtFile>& files)
{
    std::vector<std::string> errors;
    for (const ArtFile& file : files) {
        const std::string why = cellview::ansi::not_text_art(file.bytes, file.name);
        if (!why.empty()) errors.push_back(file.name + ": " + why);
    }
    return errors;
}

} // namespace

cellview::sim::IssueContent placed_at_content_segment(IssueImage issue)
{
    cellview::sim::IssueContent content{std::move(issue.images), std::move(issue.items), issue.facts};
    for (cellview::MenuItem& item : content.items)
        item.page.segment = static_cast<uint16_t>(item.page.segment + cellview::CONTENT_SEGMENT);
    return content;
}

IssueImage counted_from_the_images(const cellview::sim::IssueContent& content)
{
    IssueImage issue{content.images, {}, content.facts};
    for (const cellview::MenuItem& item : content.items)
        issue.items.push_back(counted_from_the_images(item));
    return issue;
}

BuiltIssue build_issue_from_folder(const std::string& folder)
{
    FolderBuild folder_build = build_issue_folder(folder);
    BuiltIssue built;
    built.errors = std::move(folder_build.errors);
    if (!folder_build.issue) return built;
    built.files_shown = folder_build.issue->items.size();
    built.content = placed_at_content_segment(std::move(*folder_build.issue));
    return built;
}

BuiltIssue build_issue(const std::vector<ArtFile>& files, const std::string& heading, const ViewOptions& options)
{
    BuiltIssue built;
    built.errors = not_text_art(files);
    if (files.empty()) built.errors.push_back("no art files to show");
    if (!built.errors.empty()) return built;

    // The files that fit, in order: every file an entry of the menu, every
    // row in conventional memory beside the menu's screens.
    const size_t menu_screens = (std::min<size_t>(files.size(), MENU_ENTRIES_MAX) + MENU_CAPACITY - 1) / MENU_CAPACITY;
    const size_t menu_bytes = menu_screens * cellview::MENU_IMAGE_ROWS * cellview::ROW_BYTES;
    size_t page_bytes = 0;
    std::vector<Page> shown;
    for (const ArtFile& file : files) {
        if (built.files_left_out > 0 || shown.size() == static_cast<size_t>(MENU_ENTRIES_MAX)) {
            ++built.files_left_out;
            continue;
        }
        std::vector<std::string> warnings;
        Page page = convert(file, options, warnings);
        const size_t room = cellview::sim::CONTENT_CAPACITY_BYTES - menu_bytes - page_bytes;
        if (page.bytes() > room) {
            if (!shown.empty()) {
                ++built.files_left_out;
                continue;
            }
            // The first file alone is too tall: as much of it as fits.
            const int rows = keep_rows_that_fit(page, room);
            warnings.push_back(file.name + ": only its first " + std::to_string(rows) +
                               " rows fit in memory; the rest is left out");
        }
        built.warnings.insert(built.warnings.end(), warnings.begin(), warnings.end());
        page_bytes += page.bytes();
        shown.push_back(std::move(page));
    }
    built.files_shown = shown.size();
    built.opens_first_page = files.size() == 1;
    if (built.files_left_out > 0) {
        built.warnings.push_back(std::to_string(built.files_left_out) + " of " +
                                 std::to_string(files.size()) + " files left out: the menu holds the first " +
                                 std::to_string(shown.size()));
    }

    std::vector<MenuEntry> menu_entries;
    for (const Page& page : shown)
        menu_entries.push_back(MenuEntry{page.label, page.artist});
    GeneratedMenu menu = generate_menu(menu_entries, heading);

    cellview::sim::IssueContent& content = built.content;
    content.images = std::move(menu.image);
    content.images.reserve(menu_bytes + page_bytes);
    content.facts = cellview::ContentFacts{static_cast<uint16_t>(shown.size() - 1), {}, {}};
    for (size_t item = 0; item < shown.size(); ++item) {
        const Page& page = shown[item];
        cellview::MenuItem entry = menu.items[item];
        entry.rows = static_cast<uint16_t>(page.image.rows());
        entry.columns = static_cast<uint16_t>(page.image.columns());
        entry.page = cellview::FarPointer{
            0, static_cast<uint16_t>(cellview::CONTENT_SEGMENT + content.images.size() / 16)};
        const std::vector<uint8_t> cells = page.image.bytes();
        content.images.insert(content.images.end(), cells.begin(), cells.end());
        // Pages start on a paragraph.
        content.images.resize((content.images.size() + 15) / 16 * 16, 0);
        content.items.push_back(entry);
        if (page.lines_50) set_flag(content.facts.lines_50, item);
        if (page.ice_colours) set_flag(content.facts.ice_colours, item);
    }
    return built;
}

BuiltIssue build_issue_from_paths(const std::vector<std::string>& paths, const ViewOptions& options)
{
    if (paths.size() == 1 && has_manifest(paths.front())) return build_issue_from_folder(paths.front());
    ReadArt read = read_art_paths(paths);
    if (!read.errors.empty()) {
        BuiltIssue failed;
        failed.errors = std::move(read.errors);
        const std::vector<std::string> more = not_text_art(read.files);
        failed.errors.insert(failed.errors.end(), more.begin(), more.end());
        return failed;
    }
    return build_issue(read.files, menu_heading(paths, read.files.size()), options);
}

std::optional<int> parse_width(const std::string& text)
{
    int width = 0;
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, width);
    if (text.empty() || fault != std::errc() || stop != end || width < 1 || width > WIDTH_OPTION_MAX)
        return std::nullopt;
    return width;
}

std::string menu_heading(const std::vector<std::string>& paths, size_t file_count)
{
    std::string heading = "cellview  " + std::to_string(file_count) + (file_count == 1 ? " file" : " files");
    if (paths.size() == 1) heading += " from " + printable(paths.front());
    return heading;
}

} // namespace host::issue

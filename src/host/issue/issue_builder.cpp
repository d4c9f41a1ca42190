#include "host/issue/issue_builder.h"

#include "art/art_view.h"
#include "art/code_page_437.h"
#include "host/issue/generated_menu.h"
#include "host/issue/issue_folder.h"
#include "host/issue/message_text.h"
#include "host/issue/page_look.h"

#include <algorithm>

namespace host::issue {
namespace {

using cellview::ansi::ViewedArt;

// One entry of the menu: a file, or one part of a tall file.
struct Part {
    std::string label;
    std::string artist;
    std::string group;
    std::string caption;
    int first_row;
    int rows;
    bool lines_50;
    bool ice_colours;
};

struct ConvertedFile {
    ViewedArt art;
    std::vector<Part> parts;
    PageLookBlocks look; // shared by all its parts
};

// SAUCE's CP437 words in UTF-8, trailing blanks taken off.
std::string utf8_of_cp437(const std::string& words)
{
    std::string text;
    for (unsigned char code : words) {
        // Code page 437 lies in Unicode's first plane: three bytes at most.
        const char32_t c = cellview::ansi::unicode_of_cp437(code);
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | c >> 6);
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | c >> 12);
            text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// A CCYYMMDD date as CCYY-MM-DD; as written where it is not eight digits.
std::string readable_date(const std::string& date)
{
    const bool digits = date.size() == 8 &&
                        std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2)
                  : utf8_of_cp437(date);
}

// What the SAUCE record says of a page (see BuiltIssue::captions), named
// `name` where it gives no title; `part` numbers a part of a tall file.
std::string caption_of(const cellview::ansi::ArtLook& look, const std::string& name, const std::string& part)
{
    const std::string title = utf8_of_cp437(look.title);
    std::string credits;
    for (const std::string& word :
         {utf8_of_cp437(look.author), utf8_of_cp437(look.group), readable_date(look.date)}) {
        if (word.empty()) continue;
        credits += (credits.empty() ? "" : ", ") + word;
    }
    if (title.empty() && credits.empty()) return "";
    return message_text((title.empty() ? name : title) + part + (credits.empty() ? "" : " - " + credits));
}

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

ConvertedFile convert(const ArtFile& file, const ArtViewer& view, std::vector<std::string>& warnings)
{
    ConvertedFile converted{view ? view(file) : cellview::ansi::view_art(file.bytes, file.name), {}, {}};
    const ViewedArt& art = converted.art;
    for (const cellview::ansi::Diagnostic& warning : art.warnings)
        warnings.push_back(cellview::ansi::format_diagnostic(file.name, warning));
    converted.look = look_of(art, file.bytes, file.name, warnings);

    const int rows = art.image.rows();
    // A font of the page's own sets the cell height, and with it the rows.
    const bool drawn_for_80x50 =
        art.look.lines_50 && (converted.look.look.flags & cellview::LOOK_OWN_FONT) == 0;
    const bool lines_50 = shown_in_80x50(drawn_for_80x50, rows);
    if (drawn_for_80x50 && !lines_50) {
        warnings.push_back(file.name + ": drawn for 80x50 text but " + std::to_string(rows) +
                           " rows tall; shown in 80x25, scrolling");
    }
    const std::string label = !art.look.title.empty()
                                  ? art.look.title
                                  : printable(file.label.empty() ? base_name(file.name) : file.label);
    const int parts = (rows + TALLEST_PAGE_ROWS - 1) / TALLEST_PAGE_ROWS;
    if (parts > 1) {
        warnings.push_back(file.name + ": " + std::to_string(rows) + " rows tall; shown as " +
                           std::to_string(parts) + " parts of at most " + std::to_string(TALLEST_PAGE_ROWS) +
                           " rows");
    }
    for (int part = 0; part < parts; ++part) {
        const int first_row = part * TALLEST_PAGE_ROWS;
        const std::string number =
            parts > 1 ? " " + std::to_string(part + 1) + "/" + std::to_string(parts) : std::string();
        converted.parts.push_back(Part{
            label + number, art.look.author, art.look.group,
            caption_of(art.look, printable(file.label.empty() ? base_name(file.name) : file.label), number),
            first_row, std::min(TALLEST_PAGE_ROWS, rows - first_row), lines_50, art.look.ice_colours});
    }
    return converted;
}

// The image as the item table's pages hold it: 80 columns, the rest of a
// wider one cut.
std::vector<uint8_t> rows_of_80_columns(const cellview::ansi::CellImage& image)
{
    if (image.columns() == cellview::ansi::COLUMNS) return image.bytes();
    std::vector<uint8_t> cells;
    cells.reserve(static_cast<size_t>(image.rows()) * cellview::TEXT_ROW_BYTES);
    for (int row = 0; row < image.rows(); ++row) {
        for (int column = 0; column < cellview::ansi::COLUMNS; ++column) {
            const uint16_t cell = column < image.columns() ? image.at(row, column) : 0;
            cells.push_back(cellview::ansi::character_of(cell));
            cells.push_back(cellview::ansi::attribute_of(cell));
        }
    }
    return cells;
}

// The heading with how many files it leaves out at its end, where a long
// heading cannot push it off the row.
std::string heading_with(const std::string& heading, size_t left_out)
{
    if (left_out == 0) return heading;
    const std::string note = ", " + std::to_string(left_out) + " left out";
    return heading.substr(0, MENU_HEADING_COLUMNS - std::min(note.size(), MENU_HEADING_COLUMNS)) + note;
}

bool fits(const std::vector<Part>& parts, size_t entries_left, size_t room)
{
    size_t bytes = 0;
    for (const Part& part : parts)
        bytes += static_cast<size_t>(part.rows) * cellview::TEXT_ROW_BYTES;
    return parts.size() <= entries_left && bytes <= room;
}

// Drops the parts, and the rows of the last part kept, that do not fit;
// returns the rows kept.
int keep_parts_that_fit(std::vector<Part>& parts, size_t entries_left, size_t room)
{
    const size_t rows_left = room / cellview::TEXT_ROW_BYTES;
    size_t rows = 0;
    size_t kept = 0;
    while (kept < parts.size() && kept < entries_left && rows < rows_left) {
        Part& part = parts[kept++];
        part.rows = static_cast<int>(std::min<size_t>(static_cast<size_t>(part.rows), rows_left - rows));
        rows += static_cast<size_t>(part.rows);
    }
    parts.resize(kept);
    return static_cast<int>(rows);
}

void set_flag(cellview::ItemFlags& flags, size_t item)
{
    flags.bits[item / 8] = static_cast<uint8_t>(flags.bits[item / 8] | 1u << (item % 8));
}

// The messages name files and quote their bytes.
BuiltIssue with_message_text(BuiltIssue built)
{
    for (std::string& line : built.errors)
        line = message_text(line);
    for (std::string& line : built.warnings)
        line = message_text(line);
    for (std::string& line : built.not_opened)
        line = message_text(line);
    return built;
}

// What is left of the simulated PC's memory for the issue once `used`
// bytes of it are taken.
size_t room_after(size_t used)
{
    return used < cellview::sim::CONTENT_CAPACITY_BYTES ? cellview::sim::CONTENT_CAPACITY_BYTES - used : 0;
}

// A block among the images, from the next paragraph; returns where.
cellview::FarPointer append_block(std::vector<uint8_t>& images, const std::vector<uint8_t>& block)
{
    const cellview::FarPointer at{0, static_cast<uint16_t>(cellview::CONTENT_SEGMENT + images.size() / 16)};
    images.insert(images.end(), block.begin(), block.end());
    images.resize((images.size() + 15) / 16 * 16, 0);
    return at;
}

// The fonts and palettes after the pages, and the look table that names
// them; an issue with no looks has no table.
void lay_looks(std::vector<ConvertedFile>& shown, cellview::sim::IssueContent& content)
{
    const bool any =
        std::any_of(shown.begin(), shown.end(), [](const ConvertedFile& file) { return file.look.any(); });
    if (!any) return;
    for (ConvertedFile& file : shown) {
        PageLookBlocks& blocks = file.look;
        if (!blocks.font.empty()) blocks.look.font = append_block(content.images, blocks.font);
        if (!blocks.palette.empty()) blocks.look.palette = append_block(content.images, blocks.palette);
        content.looks.insert(content.looks.end(), file.parts.size(), blocks.look);
    }
}

} // namespace

cellview::sim::IssueContent placed_at_content_segment(cellview::mzexe::IssueImage issue)
{
    cellview::sim::IssueContent content{std::move(issue.images), std::move(issue.items), issue.facts, {}};
    for (cellview::MenuItem& item : content.items)
        item.page.segment = static_cast<uint16_t>(item.page.segment + cellview::CONTENT_SEGMENT);
    for (const cellview::PageLook& look : issue.looks)
        content.looks.push_back(cellview::mzexe::moved_by(look, cellview::CONTENT_SEGMENT));
    return content;
}

cellview::mzexe::IssueImage counted_from_the_images(const cellview::sim::IssueContent& content)
{
    cellview::mzexe::IssueImage issue{content.images, {}, content.facts, {}};
    for (const cellview::MenuItem& item : content.items)
        issue.items.push_back(cellview::mzexe::counted_from_the_images(item));
    for (const cellview::PageLook& look : content.looks)
        issue.looks.push_back(cellview::mzexe::moved_by(look, -static_cast<int>(cellview::CONTENT_SEGMENT)));
    return issue;
}

BuiltIssue build_issue_from_folder(const std::string& folder)
{
    FolderBuild folder_build = build_issue_folder(folder);
    BuiltIssue built;
    built.errors = std::move(folder_build.errors);
    if (!folder_build.issue) return with_message_text(std::move(built));
    built.files_shown = folder_build.issue->items.size();
    built.content = placed_at_content_segment(std::move(*folder_build.issue));
    return built;
}

BuiltIssue build_issue(const ListedArt& listed, const ReadArtFile& read, const std::string& heading,
                       const ArtViewer& view)
{
    const std::vector<std::string>& names = listed.names;
    BuiltIssue built;
    built.not_opened = listed.errors;

    // The files that fit, in order: every part an entry of the menu, every
    // row in conventional memory.
    const size_t menu_bytes = cellview::MENU_IMAGE_ROWS * cellview::TEXT_ROW_BYTES;
    size_t page_bytes = 0;
    size_t look_bytes = 0; // fonts and palettes, each in whole paragraphs
    std::vector<ConvertedFile> shown;
    size_t entries = 0;
    for (size_t index = 0; index < names.size(); ++index) {
        const std::string& name = names[index];
        const size_t entries_left = MENU_CAPACITY - entries;
        const size_t used = menu_bytes + page_bytes + look_bytes;
        const bool full =
            !shown.empty() && (entries_left == 0 || room_after(used) < cellview::TEXT_ROW_BYTES);
        if (built.files_left_out > 0 || full) {
            ++built.files_left_out;
            continue;
        }
        FileBytes file = read(index);
        if (!file.bytes) {
            built.not_opened.push_back(file.error);
            continue;
        }
        if (const std::string why = cellview::ansi::not_text_art(*file.bytes, name); !why.empty()) {
            built.not_opened.push_back(name + ": " + why);
            continue;
        }

        std::vector<std::string> warnings;
        const std::string label = index < listed.labels.size() ? listed.labels[index] : std::string();
        ConvertedFile converted = convert(ArtFile{name, std::move(*file.bytes), label}, view, warnings);
        // Its font and palette take room beside its rows.
        const size_t room = room_after(used + converted.look.bytes_in_paragraphs());
        if (!fits(converted.parts, entries_left, room)) {
            if (!shown.empty()) {
                ++built.files_left_out;
                continue;
            }
            // The first file alone is too tall: as much of it as fits.
            const int rows = keep_parts_that_fit(converted.parts, entries_left, room);
            warnings.push_back(name + ": only its first " + std::to_string(rows) +
                               " rows fit in memory; the rest is left out");
        }
        built.warnings.insert(built.warnings.end(), warnings.begin(), warnings.end());
        entries += converted.parts.size();
        for (const Part& part : converted.parts)
            page_bytes += static_cast<size_t>(part.rows) * cellview::TEXT_ROW_BYTES;
        look_bytes += converted.look.bytes_in_paragraphs();
        built.legacy_aspect = built.legacy_aspect || converted.art.look.legacy_aspect;
        shown.push_back(std::move(converted));
    }
    if (shown.empty()) {
        // Why each file is not shown, or that there were none.
        BuiltIssue failed;
        failed.errors = std::move(built.not_opened);
        if (failed.errors.empty()) failed.errors.push_back("no art files to show");
        return with_message_text(std::move(failed));
    }
    built.files_shown = shown.size();
    built.opens_first_page = names.size() == 1 && listed.errors.empty();
    if (built.files_left_out > 0) {
        built.warnings.push_back(std::to_string(built.files_left_out) + " of " +
                                 std::to_string(shown.size() + built.files_left_out) +
                                 " files left out: the menu holds the first " + std::to_string(shown.size()));
    }

    std::vector<MenuEntry> menu_entries;
    for (const ConvertedFile& file : shown) {
        for (const Part& part : file.parts)
            menu_entries.push_back(MenuEntry{part.label, part.artist, part.group});
    }
    GeneratedMenu menu =
        generate_menu(menu_entries, heading_with(heading, built.files_left_out + built.not_opened.size()));

    cellview::sim::IssueContent& content = built.content;
    content.images = std::move(menu.image);
    content.images.reserve(menu_bytes + page_bytes + look_bytes);
    content.facts = cellview::ContentFacts{static_cast<uint8_t>(entries - 1), {}, {}};
    size_t item = 0;
    for (const ConvertedFile& file : shown) {
        const std::vector<uint8_t> cells = rows_of_80_columns(file.art.image);
        for (const Part& part : file.parts) {
            cellview::MenuItem entry = menu.items[item];
            entry.rows = static_cast<uint8_t>(part.rows);
            entry.page = cellview::FarPointer{
                0, static_cast<uint16_t>(cellview::CONTENT_SEGMENT + content.images.size() / 16)};
            const auto first =
                cells.begin() + static_cast<std::ptrdiff_t>(part.first_row) * cellview::TEXT_ROW_BYTES;
            content.images.insert(content.images.end(), first,
                                  first + static_cast<std::ptrdiff_t>(part.rows) * cellview::TEXT_ROW_BYTES);
            content.items.push_back(entry);
            built.captions.push_back(part.caption);
            if (part.lines_50) set_flag(content.facts.lines_50, item);
            if (part.ice_colours) set_flag(content.facts.ice_colours, item);
            ++item;
        }
    }
    lay_looks(shown, content);
    return with_message_text(std::move(built));
}

BuiltIssue build_issue(const std::vector<std::string>& names, const ReadArtFile& read,
                       const std::string& heading, const ArtViewer& view)
{
    ListedArt listed;
    listed.names = names;
    return build_issue(listed, read, heading, view);
}

BuiltIssue build_issue(const std::vector<ArtFile>& files, const std::string& heading,
                       const std::vector<std::string>& not_read, const ArtViewer& view)
{
    ListedArt listed;
    for (const ArtFile& file : files) {
        listed.names.push_back(file.name);
        listed.labels.push_back(file.label);
    }
    listed.errors = not_read;
    const ReadArtFile from_memory = [&files](size_t index) { return FileBytes{files[index].bytes, {}}; };
    return build_issue(listed, from_memory, heading, view);
}

BuiltIssue build_issue_from_paths(const std::vector<std::string>& paths, PackReader read_pack)
{
    if (paths.size() == 1 && has_manifest(paths.front())) return build_issue_from_folder(paths.front());
    ListedArt listed = list_art_paths(paths, read_pack);
    const ReadArtFile from_disk = [&listed](size_t index) {
        if (listed.held[index]) return FileBytes{std::move(listed.held[index]), {}};
        return read_regular_file(listed.names[index], LARGEST_ART_FILE_BYTES);
    };
    return build_issue(listed, from_disk, menu_heading(paths, listed.names.size() + listed.errors.size()));
}

BuiltIssue build_issue_to_view(const std::vector<std::string>& paths, PackReader read_pack)
{
    BuiltIssue built = build_issue_from_paths(paths, read_pack);
    const size_t bytes = built.content.images.size();
    if (built.errors.empty() && bytes > cellview::sim::CONTENT_CAPACITY_BYTES) {
        BuiltIssue refused;
        refused.errors.push_back(message_text(
            paths.front() + ": its menu and pages take " + std::to_string(bytes) + " bytes, more than the " +
            std::to_string(cellview::sim::CONTENT_CAPACITY_BYTES) + " of memory the viewer has for them"));
        return refused;
    }
    return built;
}

std::string menu_heading(const std::vector<std::string>& paths, size_t file_count)
{
    std::string heading = "cellview  " + std::to_string(file_count) + (file_count == 1 ? " file" : " files");
    if (paths.size() == 1) heading += " from " + printable(paths.front());
    return heading;
}

} // namespace host::issue

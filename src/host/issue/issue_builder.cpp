/*
 * Turns a list of art files into the content the simulated PC shows. convert_read makes a Page or
 * an error of one file's bytes, read_all does so on several threads, and build_issue gathers the
 * results in file order, has a menu generated and places the pages behind it in memory or in the
 * page file. The other overloads and build_issue_from_paths only prepare a list and a reader for
 * it, save that a lone folder with a manifest goes to build_issue_from_folder. An entry's menu
 * item, caption and flag bits share one index, so the order of pages must not change once they are
 * gathered. Finished content counts segments from CONTENT_SEGMENT, an IssueImage from the start of
 * its images.
 */
#include "host/issue/issue_builder.h"

#include "art/art_view.h"
#include "host/issue/generated_menu.h"
#include "host/issue/issue_folder.h"
#include "host/issue/message_text.h"
#include "host/issue/page_caption.h"
#include "host/issue/page_look.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <thread>

namespace host::issue {
namespace {

using cellview::ansi::ViewedArt;

// One entry of the menu: a file, its page as the viewer shows it.
struct Page {
    std::string label;
    std::string artist;
    std::string group;
    std::string caption; // what its SAUCE record says of it
    cellview::ansi::CellImage image;
    // The final choice, after the font, height and width have been weighed in convert(), not
    // merely what the file asks for.
    bool lines_50;
    bool ice_colours;
    PageLookBlocks look;
    bool legacy_aspect;

    size_t bytes() const { return image.bytes().size(); }
};

// "art/logo.ans" gives "logo.ans"; a name without a slash comes back whole, and one that ends in a
// slash gives an empty string.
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

// Never refuses a file: what cannot be shown as drawn is shown another way and a line added to
// `warnings`. The strict counterpart is build_page in issue_folder.cpp, which makes errors of the
// same cases.
Page convert(const ArtFile& file, const ArtViewer& view, const ViewOptions& options,
             std::vector<std::string>& warnings)
{
    const ViewedArt art = view ? view(file) : cellview::ansi::view_art(file.bytes, file.name, options);
    for (const cellview::ansi::Diagnostic& warning : art.warnings)
        warnings.push_back(cellview::ansi::format_diagnostic(file.name, warning));
    // Must come before the 80x50 choice, which asks whether the page brings its own font.
    PageLookBlocks look = look_of(art, file.bytes, file.name, warnings);

    const int rows = art.image.rows();
    // A font of the page's own sets the cell height, and with it the rows.
    const bool drawn_for_80x50 = art.look.lines_50 && !look.own_font();
    // Both tests can only turn 80x50 off, never on. The height is tried first, so a page that is
    // too tall and too wide gets just the warning about its height.
    bool lines_50 = shown_in_80x50(drawn_for_80x50, rows);
    if (drawn_for_80x50 && !lines_50) {
        warnings.push_back(file.name + ": drawn for 80x50 text but " + std::to_string(rows) +
                           " rows tall; shown in 80x25, scrolling");
    }
    if (lines_50 && art.image.columns() > COLUMNS_80X50_MAX) {
        warnings.push_back(file.name + ": drawn for 80x50 text but " + std::to_string(art.image.columns()) +
                           " columns wide; shown in 80x25");
        lines_50 = false;
    }
    // The title in the art's own record wins, then the label the caller gave, then the file name
    // without its folders. Only the last two go through printable(); the title is used as it
    // stands.
    const std::string label = !art.look.title.empty()
                                  ? art.look.title
                                  : printable(file.label.empty() ? base_name(file.name) : file.label);
    // `look` is moved into the Page here, so nothing after this may use it. shown_page may still
    // add to `warnings`, which is why it is given the same list.
    return Page{label,
                art.look.author,
                art.look.group,
                caption_of(art.look, printable(file.label.empty() ? base_name(file.name) : file.label)),
                shown_page(art.image, lines_50 ? ROWS_80X50 : cellview::TEXT_ROWS, file.name, warnings),
                lines_50,
                art.look.ice_colours,
                std::move(look),
                art.look.legacy_aspect};
}

// One file read and converted, or why it cannot be shown.
struct ReadPage {
    // Set exactly when convert_read reached the conversion; empty whenever it returned early with
    // an error.
    std::optional<Page> page;
    // build_issue looks at this alone before it dereferences `page`, so a reader that gives no
    // bytes must give a non-empty error.
    std::string error;
    std::vector<std::string> warnings;
};

// Takes the file by value so that its bytes can be moved into the ArtFile rather than copied.
ReadPage convert_read(const std::string& name, const std::string& label, FileBytes file,
                      const ArtViewer& view, const ViewOptions& options)
{
    ReadPage result;
    if (!file.bytes) {
        // The reader's error already names the file; the reason from not_text_art below does not,
        // so the name is put before it there.
        result.error = file.error;
        return result;
    }
    const std::string why = cellview::ansi::not_text_art(*file.bytes, name);
    if (!why.empty()) {
        result.error = name + ": " + why;
        return result;
    }
    result.page = convert(ArtFile{name, std::move(*file.bytes), label}, view, options, result.warnings);
    return result;
}

// The first `count` files read and converted, in file order. Each file is
// read and converted on its own, so a folder's files are shared out among
// the host's cores; a web page has one thread.
std::vector<ReadPage> read_all(const ListedArt& listed, size_t count, const ReadArtFile& read,
                               const ArtViewer& view, const ViewOptions& options)
{
    // Sized before any thread starts: each thread then writes only its own elements and the vector
    // never reallocates, so no lock is needed.
    std::vector<ReadPage> pages(count);
    // Thread `first` of `step` takes every `step`th file: with 3 threads, thread 1 does files 1,
    // 4, 7 and so on. Long and short files are mixed among the threads, and results land at their
    // file's index whatever order they finish in.
    const auto read_from = [&](size_t first, size_t step) {
        // Labels may be fewer than names, or none at all; a file without one gets an empty label,
        // and convert() falls back to its name.
        for (size_t i = first; i < count; i += step)
            pages[i] =
                convert_read(listed.names[i], i < listed.labels.size() ? listed.labels[i] : std::string(),
                             read(i), view, options);
    };
#if defined(__EMSCRIPTEN__)
    read_from(0, 1);
#else
    // Below 64 files the calling thread does all the work, since 63 / 32 is 1. With 100 files, 100
    // / 32 gives 3 threads, or fewer if the host has fewer cores. hardware_concurrency() may
    // return 0 when it cannot tell, hence the floor of 1, which also keeps the bounds of the clamp
    // in order.
    constexpr size_t FILES_A_THREAD = 32;
    const size_t threads =
        std::clamp<size_t>(count / FILES_A_THREAD, 1, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;
    // Counts from 1 because the calling thread takes share 0 itself.
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(read_from, t, threads);
    read_from(0, threads);
    // The helpers hold references to `pages` and to the arguments, so all of them must be joined
    // before the function returns.
    for (std::thread& helper : helpers)
        helper.join();
#endif
    return pages;
}

// The heading with how many files it leaves out at its end, where a long
// heading cannot push it off the row.
std::string heading_with(const std::string& heading, size_t left_out)
{
    if (left_out == 0) return heading;
    // For 5 files the note is ", 5 left out", 12 characters, so at most 66 of the heading's 78
    // columns are kept before it.
    const std::string note = ", " + std::to_string(left_out) + " left out";
    return heading.substr(0, MENU_HEADING_COLUMNS - std::min(note.size(), MENU_HEADING_COLUMNS)) + note;
}

// One bit per item, lowest bit first: item 10 sets bit 2 of bits[1].
void set_flag(cellview::ItemFlags& flags, size_t item)
{
    flags.bits[item / 8] = static_cast<uint8_t>(flags.bits[item / 8] | 1u << (item % 8));
}

// The messages name files and quote their bytes.
BuiltIssue with_message_text(BuiltIssue built)
{
    // Captions are not touched here, as they are made safe to print where they are composed. Each
    // return of the build functions that fill these lists goes through this, so a new early return
    // must do so too.
    for (std::string& line : built.errors)
        line = message_text(line);
    for (std::string& line : built.warnings)
        line = message_text(line);
    for (std::string& line : built.not_opened)
        line = message_text(line);
    return built;
}

} // namespace

// Consumes the issue. Only pointers into memory are moved: a page in the page file has no segment
// to move, and a row buffer of zero bytes does not exist, so its pointer stays as it is.
cellview::sim::IssueContent placed_at_content_segment(cellview::mzexe::IssueImage issue)
{
    cellview::sim::IssueContent content{
        std::move(issue.images), std::move(issue.items), issue.facts, {}, std::move(issue.page_file)};
    // `looks` was left empty above so that each look can be added with its pointers already moved.
    for (const cellview::PageLook& look : issue.looks)
        content.looks.push_back(cellview::mzexe::moved_by(look, cellview::CONTENT_SEGMENT));
    for (cellview::MenuItem& item : content.items) {
        if (item.source == cellview::PAGE_IN_MEMORY)
            item.page.segment = static_cast<uint16_t>(item.page.segment + cellview::CONTENT_SEGMENT);
    }
    if (content.facts.row_buffer_bytes != 0)
        content.facts.row_buffer.segment =
            static_cast<uint16_t>(content.facts.row_buffer.segment + cellview::CONTENT_SEGMENT);
    return content;
}

// Undoes placed_at_content_segment on a copy, leaving `content` as it was. It must skip the same
// unused row buffer, or a round trip would change its pointer.
cellview::mzexe::IssueImage counted_from_the_images(const cellview::sim::IssueContent& content)
{
    cellview::mzexe::IssueImage issue{content.images, {}, content.facts, {}, content.page_file};
    for (const cellview::MenuItem& item : content.items)
        issue.items.push_back(cellview::mzexe::counted_from_the_images(item));
    for (const cellview::PageLook& look : content.looks)
        issue.looks.push_back(cellview::mzexe::moved_by(look, -static_cast<int>(cellview::CONTENT_SEGMENT)));
    if (issue.facts.row_buffer_bytes != 0)
        issue.facts.row_buffer.segment =
            static_cast<uint16_t>(issue.facts.row_buffer.segment - cellview::CONTENT_SEGMENT);
    return issue;
}

// Expects segments counted from the images, since it uses segment * 16 as an index into them;
// content already placed must go through counted_from_the_images first. Blocks are read from
// `issue` and written to `stored`, so the old pointers stay valid while the new image grows.
cellview::mzexe::IssueImage stored_in_page_file(const cellview::mzexe::IssueImage& issue)
{
    // The menu's size is not recorded, so it is found from the items: the highest menu number plus
    // one is the number of screens at the front of the images.
    uint8_t screens = 0;
    for (const cellview::MenuItem& item : issue.items)
        screens = std::max<uint8_t>(screens, static_cast<uint8_t>(item.menu + 1));
    const size_t menu_bytes = screens * size_t{cellview::MENU_IMAGE_ROWS} * cellview::TEXT_ROW_BYTES;
    cellview::mzexe::IssueImage stored{
        std::vector<uint8_t>(issue.images.begin(),
                             issue.images.begin() + static_cast<std::ptrdiff_t>(menu_bytes)),
        issue.items, issue.facts, issue.looks, issue.page_file};
    // The buffer starts where the menu ends, and replaces the one the issue had, if any. Resizing
    // to whole paragraphs lets the next block start at a segment with offset 0.
    stored.facts.row_buffer = cellview::FarPointer{0, static_cast<uint16_t>(menu_bytes / 16)};
    stored.facts.row_buffer_bytes = cellview::ROW_BUFFER_BYTES;
    stored.images.resize(menu_bytes + (cellview::ROW_BUFFER_BYTES + 15) / 16 * 16, 0);
    // The fonts and palettes stay in memory, after the row buffer.
    const auto keep = [&issue, &stored](cellview::FarPointer block, size_t bytes) {
        const auto first = issue.images.begin() + static_cast<std::ptrdiff_t>(block.segment * size_t{16});
        const cellview::FarPointer kept{0, static_cast<uint16_t>(stored.images.size() / 16)};
        stored.images.insert(stored.images.end(), first, first + static_cast<std::ptrdiff_t>(bytes));
        stored.images.resize((stored.images.size() + 15) / 16 * 16, 0);
        return kept;
    };
    for (cellview::PageLook& look : stored.looks) {
        // A font has one byte per glyph row: 256 glyphs of height 16 take 4096 bytes, 512 take
        // 8192.
        const size_t glyphs = (look.flags & cellview::LOOK_512_GLYPHS) != 0 ? 512 : 256;
        if ((look.flags & cellview::LOOK_OWN_FONT) != 0)
            look.font = keep(look.font, glyphs * look.font_height);
        if ((look.flags & cellview::LOOK_OWN_PALETTE) != 0)
            look.palette = keep(look.palette, cellview::PALETTE_BYTES);
    }
    for (cellview::MenuItem& item : stored.items) {
        // Pages already in the file keep their offsets, because the new ones are only appended
        // after them.
        if (item.source != cellview::PAGE_IN_MEMORY) continue;
        const auto first = issue.images.begin() + static_cast<std::ptrdiff_t>(item.page.segment * size_t{16});
        const auto bytes = static_cast<std::ptrdiff_t>(item.rows * size_t{item.columns} * 2);
        item.source = cellview::PAGE_IN_FILE;
        // Taken before the insert, as the offset is where this page begins. Pages in the file
        // follow each other without padding.
        item.file_offset = static_cast<uint32_t>(stored.page_file.size());
        item.page = cellview::FarPointer{0, 0};
        stored.page_file.insert(stored.page_file.end(), first, first + bytes);
    }
    return stored;
}

BuiltIssue build_issue_from_folder(const std::string& folder)
{
    // The builder has already passed its messages through message_text, so they go through it a
    // second time here.
    FolderBuild folder_build = build_issue_folder(folder);
    BuiltIssue built;
    built.errors = std::move(folder_build.errors);
    built.warnings = std::move(folder_build.warnings);
    if (!folder_build.issue) return with_message_text(std::move(built));
    // Has to be read before the issue is moved into placed_at_content_segment below.
    built.files_shown = folder_build.issue->items.size();
    built.captions = std::move(folder_build.captions);
    built.legacy_aspect = folder_build.legacy_aspect;
    built.content = placed_at_content_segment(std::move(*folder_build.issue));
    return built;
}

BuiltIssue build_issue(const ListedArt& listed, const ReadArtFile& read, const std::string& heading,
                       const ArtViewer& view, const ViewOptions& options)
{
    const std::vector<std::string>& names = listed.names;
    BuiltIssue built;
    built.not_opened = listed.errors;

    // Every file an entry of the menu, up to what the item table holds; a
    // file that cannot be read or is no art is left out and said.
    const size_t read_count = std::min<size_t>(names.size(), MENU_ENTRIES_MAX);
    built.files_left_out = names.size() - read_count;
    std::vector<ReadPage> read_pages = read_all(listed, read_count, read, view, options);
    std::vector<Page> shown;
    for (ReadPage& read_page : read_pages) {
        if (!read_page.error.empty()) {
            built.not_opened.push_back(read_page.error);
            continue;
        }
        built.warnings.insert(built.warnings.end(), read_page.warnings.begin(), read_page.warnings.end());
        built.legacy_aspect = built.legacy_aspect || read_page.page->legacy_aspect;
        shown.push_back(std::move(*read_page.page));
    }
    // From here on there is at least one page, which the last item's index, shown.size() - 1,
    // depends on.
    if (shown.empty()) {
        // Why each file is not shown, or that there were none.
        BuiltIssue failed;
        failed.errors = std::move(built.not_opened);
        // Reached with no lines only when the list itself was empty, so a failed build always has
        // an error to print.
        if (failed.errors.empty()) failed.errors.push_back("no art files to show");
        return with_message_text(std::move(failed));
    }
    const size_t menu_screens = (shown.size() + MENU_CAPACITY - 1) / MENU_CAPACITY;
    const size_t menu_bytes = menu_screens * cellview::MENU_IMAGE_ROWS * cellview::TEXT_ROW_BYTES;
    size_t page_bytes = 0;
    // Each page is rounded up to whole paragraphs, as it will be laid out: 81 columns by 25 rows
    // is 4050 bytes and counts as 4064.
    for (const Page& page : shown)
        page_bytes += (page.bytes() + 15) / 16 * 16;
    built.files_shown = shown.size();
    // One file listed and, since this point was reached, shown. A path that could not be listed
    // keeps the menu in view.
    built.opens_first_page = names.size() == 1 && listed.errors.empty();
    if (built.files_left_out > 0) {
        const std::string files = built.files_left_out == 1 ? " file" : " files";
        built.warnings.push_back(std::to_string(built.files_left_out) + files +
                                 " left out: a menu holds at most " + std::to_string(MENU_ENTRIES_MAX) +
                                 " entries, taken from the first " + std::to_string(read_count) + " of the " +
                                 std::to_string(names.size()) + " files listed");
    }

    std::vector<MenuEntry> menu_entries;
    for (const Page& page : shown)
        menu_entries.push_back(MenuEntry{page.label, page.artist, page.group});
    GeneratedMenu menu =
        generate_menu(menu_entries, heading_with(heading, built.files_left_out + built.not_opened.size()));

    // The pages in memory after the menu's screens where they all fit;
    // where they do not, in the page file, read a row buffer at a time.
    cellview::sim::IssueContent& content = built.content;
    size_t look_bytes = 0; // fonts and palettes, each in whole paragraphs, always in memory
    for (const Page& page : shown)
        look_bytes += page.look.bytes_in_paragraphs();
    // All pages go one way or the other, never some in each. The choice has to be made before the
    // layout, because the row buffer comes ahead of the looks.
    const bool in_memory = menu_bytes + page_bytes + look_bytes <= cellview::sim::CONTENT_CAPACITY_BYTES;
    content.images = std::move(menu.image);
    content.facts = cellview::ContentFacts{static_cast<uint16_t>(shown.size() - 1), {}, {}, {0, 0}, 0};
    if (!in_memory) {
        // Set from the image's size before the buffer is added, so it points at the first
        // paragraph behind the menu.
        content.facts.row_buffer = cellview::FarPointer{
            0, static_cast<uint16_t>(cellview::CONTENT_SEGMENT + content.images.size() / 16)};
        content.facts.row_buffer_bytes = cellview::ROW_BUFFER_BYTES;
        content.images.resize(content.images.size() + (cellview::ROW_BUFFER_BYTES + 15) / 16 * 16, 0);
    }
    for (size_t item = 0; item < shown.size(); ++item) {
        const Page& page = shown[item];
        cellview::MenuItem entry = menu.items[item];
        entry.rows = static_cast<uint16_t>(page.image.rows());
        entry.columns = static_cast<uint16_t>(page.image.columns());
        const std::vector<uint8_t> cells = page.image.bytes();
        if (in_memory) {
            // The image's size must be a multiple of 16 here. The menu's is, a row of 80 cells
            // being 160 bytes, and the resize below keeps it so after each page.
            entry.page = cellview::FarPointer{
                0, static_cast<uint16_t>(cellview::CONTENT_SEGMENT + content.images.size() / 16)};
            content.images.insert(content.images.end(), cells.begin(), cells.end());
            // Pages start on a paragraph.
            content.images.resize((content.images.size() + 15) / 16 * 16, 0);
        } else {
            entry.source = cellview::PAGE_IN_FILE;
            entry.file_offset = static_cast<uint32_t>(content.page_file.size());
            content.page_file.insert(content.page_file.end(), cells.begin(), cells.end());
        }
        content.items.push_back(entry);
        built.captions.push_back(page.caption);
        if (page.lines_50) set_flag(content.facts.lines_50, item);
        if (page.ice_colours) set_flag(content.facts.ice_colours, item);
    }
    // Moved out only now, as the sizes of the looks were needed above to choose between memory and
    // file.
    std::vector<PageLookBlocks> looks;
    for (Page& page : shown)
        looks.push_back(std::move(page.look));
    content.looks = lay_looks(looks, content.images, cellview::CONTENT_SEGMENT);
    return with_message_text(std::move(built));
}

BuiltIssue build_issue(const std::vector<std::string>& names, const ReadArtFile& read,
                       const std::string& heading, const ArtViewer& view, const ViewOptions& options)
{
    ListedArt listed;
    listed.names = names;
    return build_issue(listed, read, heading, view, options);
}

BuiltIssue build_issue(const std::vector<ArtFile>& files, const std::string& heading,
                       const std::vector<std::string>& not_read, const ArtViewer& view,
                       const ViewOptions& options)
{
    ListedArt listed;
    for (const ArtFile& file : files) {
        listed.names.push_back(file.name);
        listed.labels.push_back(file.label);
    }
    listed.errors = not_read;
    // Copies the bytes, so the caller's files stay whole. The reference to `files` is good for the
    // whole build, as read_all joins its threads before it returns.
    const ReadArtFile from_memory = [&files](size_t index) { return FileBytes{files[index].bytes, {}}; };
    return build_issue(listed, from_memory, heading, view, options);
}

// Each file is read once, by one thread: taking a pack member's bytes
// leaves the others' alone.
BuiltIssue build_issue_from_paths(const std::vector<std::string>& paths, PackReader read_pack,
                                  const ViewOptions& options)
{
    if (paths.size() == 1 && has_manifest(paths.front())) return build_issue_from_folder(paths.front());
    ListedArt listed = list_art_paths(paths, read_pack);
    // Bytes held from a pack are moved out, so an index can be read only once; a name without held
    // bytes is read from disk, up to the size limit.
    const ReadArtFile from_disk = [&listed](size_t index) {
        if (listed.held[index]) return FileBytes{std::move(listed.held[index]), {}};
        return read_regular_file(listed.names[index], LARGEST_ART_FILE_BYTES);
    };
    // The count includes paths that could not be listed, which the heading then also gives among
    // those left out.
    return build_issue(listed, from_disk, menu_heading(paths, listed.names.size() + listed.errors.size()), {},
                       options);
}

BuiltIssue build_issue_to_view(const std::vector<std::string>& paths, PackReader read_pack,
                               const ViewOptions& options)
{
    BuiltIssue built = build_issue_from_paths(paths, read_pack, options);
    // The images are counted back, stored and placed again, since stored_in_page_file works on
    // unplaced segments. Items keep their order, so the captions still match, and the rest of
    // `built` is left alone.
    if (built.errors.empty() && built.content.images.size() > cellview::sim::CONTENT_CAPACITY_BYTES)
        built.content =
            placed_at_content_segment(stored_in_page_file(counted_from_the_images(built.content)));
    return built;
}

std::optional<int> parse_width(const std::string& text)
{
    int width = 0;
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, width);
    // from_chars skips no blanks and takes no plus sign, so " 80" and "+80" fail; "80x" stops
    // short of the end, and a number too big for an int sets `fault`. "0" and "-5" parse but fall
    // below 1.
    if (text.empty() || fault != std::errc() || stop != end || width < 1 || width > WIDTH_OPTION_MAX)
        return std::nullopt;
    return width;
}

std::string menu_heading(const std::vector<std::string>& paths, size_t file_count)
{
    std::string heading = "cellview  " + std::to_string(file_count) + (file_count == 1 ? " file" : " files");
    // Named only when it is the one path: 12 files in "art" give "cellview  12 files from art".
    if (paths.size() == 1) heading += " from " + printable(paths.front());
    return heading;
}

} // namespace host::issue

/*
 * Builds an issue from a folder and its manifest, refusing what the viewer would merely warn of.
 * FolderBuilder reads the manifest, makes a page of each entry, generates or converts the menu,
 * and lays everything out in one image with segments counted from its start. Faults collect in a
 * shared list and the work goes on to the next entry, so that one run can report several; an issue
 * comes out only if that list is still empty at the end. The free functions settle whether the
 * file or the manifest decides width and colours, and the builder asks them both before and after
 * the art is viewed.
 */
#include "host/issue/issue_folder.h"

#include "art/ansi_image.h"
#include "art/art_view.h"
#include "art/sauce.h"
#include "art/tundra.h"
#include "host/issue/generated_menu.h"
#include "host/issue/manifest.h"
#include "host/issue/message_text.h"
#include "host/issue/page_caption.h"
#include "host/issue/page_look.h"
#include "host/issue/shown_page.h"

#include <filesystem>

namespace host::issue {
namespace {

namespace fs = std::filesystem;
using cellview::ansi::ArtFormat;
using cellview::ansi::Diagnostic;

// A page's rows are stored in 16 bits, and this count includes the closing row.
constexpr int TALLEST_PAGE = 65535;
// The top bit of a cell's attribute: blinking text, or a bright background when iCE colours are
// on.
constexpr uint8_t BLINK_BIT = 0x80;

// An entry that passed all checks, kept until the menu is known to be good too.
struct Page {
    // Row after row, two bytes a cell. The number of rows is not kept; lay_out works it out from
    // this size and `columns`, which therefore must not be 0.
    std::vector<uint8_t> cells;
    int columns;
    std::string label;
    std::string artist;
    std::string caption;
    bool lines_50;
    bool ice_colours;
    bool legacy_aspect;
    PageLookBlocks look;
};

// Made for a single build(): that call moves the message lists away, and `read_` is a reference,
// so the caller's function has to outlive the object.
class FolderBuilder {
  public:
    FolderBuilder(std::string folder, const ReadFolderFile& read) : folder_(std::move(folder)), read_(read) {}

    // Faults in the manifest itself end the build at once, before any art is read. After that each
    // entry is tried whatever happened to those before it.
    FolderBuild build()
    {
        const std::string manifest_path = path_of(MANIFEST_NAME);
        const FileBytes file = read_(MANIFEST_NAME, LARGEST_MANIFEST_BYTES);
        if (!file.bytes) return failed(file.error);
        const std::vector<uint8_t>& text = *file.bytes;
        ParsedManifest parsed = parse_manifest(std::string(text.begin(), text.end()), manifest_path);
        errors_ = std::move(parsed.errors);
        const Manifest& manifest = parsed.manifest;
        // Counted only when the manifest parsed without errors; otherwise its own faults are all
        // that is reported.
        if (errors_.empty()) check_entry_count(manifest, manifest_path);
        if (!errors_.empty()) return failed();

        std::vector<Page> pages;
        for (const ManifestEntry& entry : manifest.entries) {
            std::optional<Page> page = build_page(entry, manifest_path);
            // A missing page always leaves an error behind, so when the check below passes,
            // pages[i] belongs to manifest.entries[i].
            if (page) pages.push_back(std::move(*page));
        }
        // The menu is tried even after a page has failed, so that entries without a bar are
        // reported in the same run.
        std::optional<GeneratedMenu> menu = manifest.menu_file.empty() ? generated_menu(manifest, pages)
                                                                       : drawn_menu(manifest, manifest_path);
        if (!errors_.empty() || !menu) return failed();
        // lay_out moves only the looks out of the pages, so their captions and aspect can still be
        // read in the loop below.
        FolderBuild built{lay_out(*menu, pages), {}, said(std::move(warnings_)), {}, false};
        for (const Page& page : pages) {
            built.captions.push_back(page.caption);
            built.legacy_aspect = built.legacy_aspect || page.legacy_aspect;
        }
        return built;
    }

  private:
    // The path for messages and for choosing a format; `read_` is given the bare name and finds
    // the file in the folder itself.
    std::string path_of(const std::string& file) const { return (fs::path(folder_) / file).string(); }

    // The messages name the folder's files and quote its manifest.
    static std::vector<std::string> said(std::vector<std::string> lines)
    {
        for (std::string& line : lines)
            line = message_text(line);
        return lines;
    }

    // Without an argument it reports what is already in the list. Warnings gathered so far are
    // handed over as well.
    FolderBuild failed(const std::string& error = std::string())
    {
        if (!error.empty()) errors_.push_back(error);
        return FolderBuild{std::nullopt, said(std::move(errors_)), said(std::move(warnings_)), {}, false};
    }

    // Has the "file:line:column:" form of a compiler's messages. The manifest's entries keep only
    // their line, so the column is always 1.
    void fail_at(const std::string& manifest_path, int line, const std::string& message)
    {
        errors_.push_back(manifest_path + ":" + std::to_string(line) + ":1: " + message);
    }

    void check_entry_count(const Manifest& manifest, const std::string& manifest_path)
    {
        if (manifest.entries.empty())
            errors_.push_back(manifest_path + ": no entries: an issue has at least one");
        // A menu file is one screen; a generated menu goes on over more.
        const size_t most = manifest.menu_file.empty() ? MENU_ENTRIES_MAX : MENU_CAPACITY;
        // entries[most] is the first entry too many: with a menu file the limit is 42, so index 42
        // is reported, at its own line, as entry 43.
        if (manifest.entries.size() > most) {
            fail_at(manifest_path, manifest.entries[most].line,
                    "entry " + std::to_string(most + 1) + ": a menu holds at most " + std::to_string(most) +
                        " entries");
        }
    }

    // Serves the entries' art and the menu file alike. An empty result means the error has been
    // recorded, so callers just return.
    std::optional<std::vector<uint8_t>> read_art(const std::string& name)
    {
        FileBytes file = read_(name, LARGEST_ART_FILE_BYTES);
        if (!file.bytes) {
            // This error already names the file, unlike the reason from not_text_art, which gets
            // the path put before it.
            errors_.push_back(file.error);
            return std::nullopt;
        }
        const std::string path = path_of(name);
        const std::string why = cellview::ansi::not_text_art(*file.bytes, path);
        if (!why.empty()) {
            errors_.push_back(path + ": " + why);
            return std::nullopt;
        }
        return std::move(file.bytes);
    }

    // True when there was nothing to keep, so callers can stop on false with the errors already
    // recorded.
    bool keep_faults(const std::string& path, const std::vector<Diagnostic>& faults)
    {
        for (const Diagnostic& fault : faults)
            errors_.push_back(cellview::ansi::format_diagnostic(path, fault));
        return faults.empty();
    }

    // The options a format cannot take, each refused at the entry's line.
    bool takes_the_options(const ManifestEntry& entry, const std::string& manifest_path,
                           const std::string& path, ArtFormat format, const PageLookBlocks& look)
    {
        // Compared with the count at the end, so that errors of earlier entries do not refuse this
        // one, and all the options of an entry are checked before it is refused.
        const size_t errors = errors_.size();
        if (says_its_own_width_and_colours(format)) {
            const std::string art = path + " is " + cellview::ansi::format_name(format) + " art, which says ";
            // A width of 0 means the manifest gave none.
            if (entry.width != 0)
                fail_at(manifest_path, entry.line,
                        "width " + std::to_string(entry.width) + ": " + art + "its own width");
            // Tests whether the option was given, not its value: "ice off" is refused just as "ice
            // on" is.
            if (entry.ice_colours)
                fail_at(manifest_path, entry.line,
                        std::string(*entry.ice_colours ? "ice on" : "ice off") + ": " + art +
                            "its own colours");
        }
        if (entry.lines_50 && look.own_font()) {
            fail_at(manifest_path, entry.line,
                    "80x50: " + path + " brings a font of its own, whose height sets the rows shown");
        }
        return errors_.size() == errors;
    }

    // Views the art leniently first, to learn its look and size, then converts it again under the
    // strict rules. Every empty return comes after an error has been recorded, which build()
    // relies on.
    std::optional<Page> build_page(const ManifestEntry& entry, const std::string& manifest_path)
    {
        const std::string path = path_of(entry.file);
        const std::optional<std::vector<uint8_t>> bytes = read_art(entry.file);
        if (!bytes) return std::nullopt;
        const cellview::ansi::ArtExtent extent = cellview::ansi::locate_art(*bytes);
        const ArtFormat format = cellview::ansi::choose_format(*bytes, extent, path).format;
        // The manifest's width has to be settled before this call, from the bytes alone, as the
        // look does not exist yet.
        const cellview::ansi::ViewedArt viewed =
            cellview::ansi::view_art(*bytes, path, entry_view_options(entry, *bytes, path));
        const cellview::ansi::ArtLook& look = viewed.look;
        std::vector<std::string> look_warnings;
        PageLookBlocks page_look = look_of(viewed, *bytes, path, look_warnings);
        warnings_.insert(warnings_.end(), look_warnings.begin(), look_warnings.end());
        // Needs the page's look, because a font of its own rules out 80x50.
        if (!takes_the_options(entry, manifest_path, path, format, page_look)) return std::nullopt;

        const EntryShown shown = entry_shown(entry, *bytes, path, look);
        const bool lines_50 = shown.lines_50 && !page_look.own_font();
        // A file of a binary format that its reader could not read (and
        // played as ANSI art) is refused with the reader's words.
        const bool binary =
            look.kind != cellview::ansi::ArtKind::Character || says_its_own_width_and_colours(format);
        // An 80x50 page is shown whole and still: no closing row to scroll
        // onto. Binary art's cells are all the file's, as the viewer shows
        // them without a manifest.
        const int art_rows = viewed.image.rows();
        // Rows given in the manifest win. Otherwise character art of 24 rows becomes a page of 25,
        // while the same art in 80x50, or binary art of 24 rows, stays at 24.
        const int rows = entry.rows != 0 ? entry.rows : lines_50 || binary ? art_rows : art_rows + 1;
        // Refused here, whereas the viewer falls back to 80x25 with a warning.
        if (lines_50 && rows > ROWS_80X50) {
            fail_at(manifest_path, entry.line,
                    "an 80x50 page has at most " + std::to_string(ROWS_80X50) + " rows, not " +
                        std::to_string(rows));
            return std::nullopt;
        }
        if (lines_50 && viewed.image.columns() > COLUMNS_80X50_MAX) {
            fail_at(manifest_path, entry.line,
                    "an 80x50 page is at most " + std::to_string(COLUMNS_80X50_MAX) + " columns wide, not " +
                        std::to_string(viewed.image.columns()));
            return std::nullopt;
        }
        // Checked before the conversion and before lay_out narrows the count to 16 bits. Character
        // art of 65534 rows just fits with its closing row; 65535 rows would need 65536.
        if (rows > TALLEST_PAGE) {
            fail_at(manifest_path, entry.line,
                    path + " is " + std::to_string(art_rows) + " rows tall; a page holds at most " +
                        std::to_string(TALLEST_PAGE - 1) + " and its closing row of zero cells");
            return std::nullopt;
        }
        const std::optional<cellview::ansi::CellImage> cells =
            binary ? binary_page(viewed, path, entry, manifest_path, rows, shown.ice_colours)
                   : character_page(*bytes, path, look.width, rows, !lines_50, shown.ice_colours);
        if (!cells) return std::nullopt;

        std::string label = entry.label;
        // The manifest's label comes first, then the title in the art, then the file name. The
        // caption is given the manifest's label or the file name to fall back on, not the title.
        if (label.empty()) label = look.title.empty() ? entry.file : look.title;
        std::vector<std::string> warnings;
        const cellview::ansi::CellImage image =
            shown_page(*cells, lines_50 ? ROWS_80X50 : cellview::TEXT_ROWS, path, warnings);
        // Whatever shown_page had to change is an error here, reported at the entry's line, where
        // the viewer only passes it on as a warning.
        for (const std::string& warning : warnings)
            fail_at(manifest_path, entry.line, warning);
        if (!warnings.empty()) return std::nullopt;
        return Page{image.bytes(),
                    image.columns(),
                    label,
                    look.author,
                    caption_of(look, entry.label.empty() ? entry.file : entry.label),
                    lines_50,
                    shown.ice_colours,
                    look.legacy_aspect,
                    std::move(page_look)};
    }

    // Character art is played again as the converter of the program's
    // images plays it, which refuses what breaks their rules.
    std::optional<cellview::ansi::CellImage> character_page(const std::vector<uint8_t>& bytes,
                                                            const std::string& path, int width, int rows,
                                                            bool closing_row, bool ice_colours)
    {
        cellview::ansi::AnsiOptions options;
        options.rows = rows;
        // False only for 80x50 pages, which are not scrolled. `rows` above already includes the
        // closing row unless the manifest set the count itself.
        options.closing_row = closing_row;
        options.width = width;
        options.ice_colours = ice_colours;
        // character_art_as_ansi runs first, so the converter only has to deal with ANSI whichever
        // character format the file is in.
        cellview::ansi::ImageResult result =
            cellview::ansi::convert_ansi_image(cellview::ansi::character_art_as_ansi(bytes, path), options);
        if (!keep_faults(path, result.faults)) return std::nullopt;
        return std::move(result.image);
    }

    // Binary art's cells are the reader's, under the same rules: whatever
    // the reader warns of is refused, but for what no file of the format
    // could do otherwise (more colours than a palette holds), which is said.
    // `rows` below the art's own are zero cells.
    std::optional<cellview::ansi::CellImage> binary_page(const cellview::ansi::ViewedArt& viewed,
                                                         const std::string& path, const ManifestEntry& entry,
                                                         const std::string& manifest_path, int rows,
                                                         bool ice_colours)
    {
        // Kept apart from errors_ so that the test below looks at this file's faults alone.
        std::vector<Diagnostic> faults;
        for (const Diagnostic& warning : viewed.warnings) {
            if (cellview::ansi::says_colours_merged(warning)) {
                warnings_.push_back(cellview::ansi::format_diagnostic(path, warning));
            } else {
                faults.push_back(warning);
            }
        }
        const cellview::ansi::CellImage& art = viewed.image;
        // Skipped if the reader already found a fault, or if iCE colours are on, where the bit is
        // a bright background. Only the first offending cell is reported: the break leaves its
        // row, and the fault then ends the outer loop.
        for (int row = 0; row < art.rows() && faults.empty() && !ice_colours; ++row) {
            for (int column = 0; column < art.columns(); ++column) {
                // The attribute is the high byte of a cell: 0x9F41 has attribute 0x9F, whose top
                // bit is set, so it is refused, while 0x1F41 passes. Positions in messages count
                // from 1, hence the + 1 below.
                if ((art.at(row, column) >> 8 & BLINK_BIT) == 0) continue;
                faults.push_back({row + 1, column + 1,
                                  "cell with the blink bit: without iCE colours only background colours "
                                  "0-7 are allowed"});
                break;
            }
        }
        if (!keep_faults(path, faults)) return std::nullopt;
        // Only a count from the manifest can be too small, as otherwise `rows` is the art's own.
        // Cutting rows off would lose part of the picture.
        if (art.rows() > rows) {
            fail_at(manifest_path, entry.line,
                    "rows " + std::to_string(rows) + ": " + path + " is " + std::to_string(art.rows()) +
                        " rows tall, every one of them its own");
            return std::nullopt;
        }
        // Asking for 30 rows of art 25 rows tall leaves the last 5 as the zero cells a new image
        // starts with.
        cellview::ansi::CellImage image(rows, art.columns());
        for (int row = 0; row < art.rows(); ++row) {
            for (int column = 0; column < art.columns(); ++column)
                image.set(row, column, art.at(row, column));
        }
        return image;
    }

    std::optional<GeneratedMenu> generated_menu(const Manifest& manifest, const std::vector<Page>& pages)
    {
        std::vector<MenuEntry> entries;
        // Names no group, so only the artist can stand beside the label; a group is left to the
        // caption. If an entry failed, `pages` is short, but build() then drops this menu.
        for (const Page& page : pages)
            entries.push_back(MenuEntry{page.label, page.artist, {}});
        return generate_menu(entries, manifest.title);
    }

    // The menu file draws the bars where the manifest says; the list runs
    // down in manifest order and Left and Right keep the bar where it is.
    std::optional<GeneratedMenu> drawn_menu(const Manifest& manifest, const std::string& manifest_path)
    {
        GeneratedMenu menu;
        std::vector<cellview::ansi::MenuBar> bars;
        const int count = static_cast<int>(manifest.entries.size());
        for (int i = 0; i < count; ++i) {
            const ManifestEntry& entry = manifest.entries[static_cast<size_t>(i)];
            if (!entry.bar) {
                // Goes on to the next entry so that each one without a bar is named. The items
                // then no longer line up with the entries, which does no harm because the check
                // after the loop gives the menu up.
                fail_at(manifest_path, entry.line, "with a menu file every entry needs bar COLUMN ROW WIDTH");
                continue;
            }
            bars.push_back({entry.bar->column, entry.bar->row, entry.bar->width});
            cellview::MenuItem item{};
            item.col = static_cast<uint8_t>(entry.bar->column);
            item.row = static_cast<uint16_t>(entry.bar->row);
            item.width = static_cast<uint8_t>(entry.bar->width);
            // An item that links to itself keeps the bar in place. Up and Down stop at the ends
            // the same way: of three entries, entry 0 goes up to 0 and entry 2 goes down to 2.
            item.left = item.right = static_cast<uint16_t>(i);
            item.up = static_cast<uint16_t>(i == 0 ? 0 : i - 1);
            item.down = static_cast<uint16_t>(i == count - 1 ? i : i + 1);
            menu.items.push_back(item);
        }
        // Holds errors from the pages too, so the menu file is read only once all entries are
        // good, and its own faults show up only then.
        if (!errors_.empty()) return std::nullopt;
        const std::string path = path_of(manifest.menu_file);
        const std::optional<std::vector<uint8_t>> bytes = read_art(manifest.menu_file);
        if (!bytes) return std::nullopt;
        // The bars are passed along so that the converter can check the drawing against where the
        // menu will highlight it.
        const cellview::ansi::ImageResult result =
            cellview::ansi::convert_ansi_menu(*bytes, cellview::MENU_IMAGE_ROWS, bars);
        if (!keep_faults(path, result.faults)) return std::nullopt;
        menu.image = result.image.bytes();
        return menu;
    }

    // Item 0 is the lowest bit of the first byte; item 8 starts the next byte.
    static void set_flag(cellview::ItemFlags& flags, size_t item)
    {
        flags.bits[item / 8] = static_cast<uint8_t>(flags.bits[item / 8] | 1u << (item % 8));
    }

    // The menu, then the pages, each in whole paragraphs of its own, then
    // their fonts and palettes.
    static cellview::mzexe::IssueImage lay_out(const GeneratedMenu& menu, std::vector<Page>& pages)
    {
        cellview::mzexe::IssueImage issue;
        issue.images = menu.image;
        // The index of the last item, not a count. check_entry_count has refused an empty
        // manifest, so the subtraction cannot wrap.
        issue.facts.last_item = static_cast<uint16_t>(pages.size() - 1);
        std::vector<PageLookBlocks> looks;
        for (size_t i = 0; i < pages.size(); ++i) {
            cellview::MenuItem item = menu.items[i];
            item.columns = static_cast<uint16_t>(pages[i].columns);
            // Uses item.columns, so that must be set first: 4160 bytes at 80 columns are 4160 /
            // 160 = 26 rows.
            item.rows = static_cast<uint16_t>(pages[i].cells.size() / (item.columns * 2u));
            // Taken before the cells are added, while the image ends on a paragraph. Counted from
            // the image's start; placed_at_content_segment moves it to where the simulated PC
            // loads it.
            item.page = cellview::FarPointer{0, static_cast<uint16_t>(issue.images.size() / 16)};
            issue.images.insert(issue.images.end(), pages[i].cells.begin(), pages[i].cells.end());
            // Without this padding the next page would not start on a paragraph, and the segment
            // above, which has offset 0, would point before its first cell.
            issue.images.resize((issue.images.size() + 15) / 16 * 16, 0);
            issue.items.push_back(item);
            if (pages[i].lines_50) set_flag(issue.facts.lines_50, i);
            if (pages[i].ice_colours) set_flag(issue.facts.ice_colours, i);
            looks.push_back(std::move(pages[i].look));
        }
        // The base of 0 counts the looks' segments from the image's start, like those of the
        // pages.
        issue.looks = lay_looks(looks, issue.images, 0);
        return issue;
    }

    std::string folder_;
    const ReadFolderFile& read_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

} // namespace

// For these formats build_page takes the cells from their reader instead of playing the file as
// ANSI, and the manifest's width and colours are refused. A format added here gets all of that at
// once.
bool says_its_own_width_and_colours(ArtFormat format)
{
    return format == ArtFormat::XBin || format == ArtFormat::Adf || format == ArtFormat::Idf ||
           format == ArtFormat::Tundra;
}

EntryShown entry_shown(const ManifestEntry& entry, const std::vector<uint8_t>& file, const std::string& name,
                       const cellview::ansi::ArtLook& look)
{
    // SAUCE's flag or the header decides where the file has one; the manifest elsewhere.
    const cellview::ansi::ArtExtent extent = cellview::ansi::locate_art(file);
    const bool file_says =
        extent.sauce.has_value() ||
        says_its_own_width_and_colours(cellview::ansi::choose_format(file, extent, name).format);
    // Either side can ask for 80x50, but only one decides on iCE colours: with a SAUCE record that
    // leaves them off, "ice on" in the manifest has no effect, and without record or header an
    // unset option means off.
    return EntryShown{entry.lines_50 || look.lines_50,
                      file_says ? look.ice_colours : entry.ice_colours.value_or(false)};
}

cellview::ansi::ViewOptions entry_view_options(const ManifestEntry& entry, const std::vector<uint8_t>& file,
                                               const std::string& name)
{
    // SAUCE or the format's header says how the art looks where the file has one; the manifest elsewhere.
    const cellview::ansi::ArtExtent extent = cellview::ansi::locate_art(file);
    const bool width_said =
        extent.sauce.has_value() ||
        says_its_own_width_and_colours(cellview::ansi::choose_format(file, extent, name).format);
    // A width of 0 leaves the choice to the file or the format's default. With "width 132" in the
    // manifest, a plain file is viewed at 132 columns and one with a SAUCE record at the width its
    // record leads to.
    return cellview::ansi::ViewOptions{width_said ? 0 : entry.width};
}

// The error_code overload does not throw: a missing folder, one that cannot be read, or a path
// that is itself a file all give false, and the caller then treats the path as ordinary art.
bool has_manifest(const std::string& folder)
{
    std::error_code error;
    return fs::is_regular_file(fs::path(folder) / MANIFEST_NAME, error);
}

FolderBuild build_issue_folder(const std::string& folder)
{
    // Joins folder and name for each read; the reference to `folder` is only used while the call
    // below runs.
    const ReadFolderFile from_disk = [&folder](const std::string& name, size_t most_bytes) {
        return read_regular_file((fs::path(folder) / name).string(), most_bytes);
    };
    return build_issue_folder(folder, from_disk);
}

// Takes any source of files, so a folder need not be on disk. The builder is a temporary that ends
// with this statement, within the life of `read`.
FolderBuild build_issue_folder(const std::string& folder, const ReadFolderFile& read)
{
    return FolderBuilder(folder, read).build();
}

} // namespace host::issue

#include "host/snapshot/whole_pages.h"

#include "host/issue/art_files.h"
#include "host/issue/art_packs.h"
#include "host/issue/issue_builder.h"
#include "host/issue/issue_folder.h"
#include "host/issue/manifest.h"
#include "host/issue/message_text.h"
#include "host/issue/page_look.h"
#include "host/snapshot/picture_lines.h"
#include "host/snapshot/png_file.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

namespace host {

namespace {

namespace fs = std::filesystem;

constexpr int EXIT_NOT_WRITTEN = 1;
constexpr int EXIT_NOTHING_TO_DRAW = 2;
constexpr unsigned LINES_80X25 = 16;
constexpr unsigned LINES_80X50 = 8;

// Lines of messages under the command's name: whatever they quote from
// outside is printed with its control bytes escaped.
struct Voice {
    const std::string& name;
    std::ostream& out;

    void say(const std::string& line) const { out << name << ": " << issue::message_text(line) << '\n'; }
};

std::string base_name(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file to draw, read as the viewer reads it, and where it is an entry of
// an issue folder, its line of the manifest, which says how it is shown.
struct Drawing {
    issue::ArtFile file;
    cellview::ansi::ViewOptions view;
    std::optional<issue::ManifestEntry> entry;
};

// An issue folder's files as its manifest lists them: the menu file, if it
// has one, then the entries.
void read_issue_folder(const std::string& folder, std::vector<Drawing>& drawings,
                       std::vector<std::string>& errors)
{
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    const std::string manifest_path = prefix + issue::MANIFEST_NAME;
    const issue::FileBytes manifest = issue::read_regular_file(manifest_path, issue::LARGEST_MANIFEST_BYTES);
    if (!manifest.bytes) {
        errors.push_back(manifest.error);
        return;
    }
    const issue::ParsedManifest parsed =
        issue::parse_manifest(std::string(manifest.bytes->begin(), manifest.bytes->end()), manifest_path);
    errors.insert(errors.end(), parsed.errors.begin(), parsed.errors.end());
    if (!parsed.errors.empty()) return;
    const auto add = [&](const std::string& name, std::optional<issue::ManifestEntry> entry) {
        issue::ReadArt read = issue::read_art_paths({prefix + name});
        errors.insert(errors.end(), read.errors.begin(), read.errors.end());
        for (issue::ArtFile& file : read.files) {
            const cellview::ansi::ViewOptions view =
                entry ? issue::entry_view_options(*entry, file.bytes, file.name)
                      : cellview::ansi::ViewOptions{};
            drawings.push_back(Drawing{std::move(file), view, entry});
        }
    };
    if (!parsed.manifest.menu_file.empty()) add(parsed.manifest.menu_file, std::nullopt);
    for (const issue::ManifestEntry& entry : parsed.manifest.entries)
        add(entry.file, entry);
}

// What is drawn: for an issue folder, strictly, every file its manifest
// lists (any that cannot be read is an error), each read as its entry
// says; else the art files of the paths, packs opened, read in `view`,
// with those that cannot be read or are no art left out and said in
// `left_out`.
struct Drawings {
    std::vector<Drawing> drawings;
    std::vector<std::string> errors;
    std::vector<std::string> left_out;
};

Drawings read_drawings(const std::vector<std::string>& paths, const cellview::ansi::ViewOptions& view)
{
    Drawings read;
    if (paths.size() == 1 && issue::has_manifest(paths.front())) {
        read_issue_folder(paths.front(), read.drawings, read.errors);
        for (const Drawing& drawing : read.drawings) {
            const std::string why = cellview::ansi::not_text_art(drawing.file.bytes, drawing.file.name);
            if (!why.empty()) read.errors.push_back(drawing.file.name + ": " + why);
        }
        return read;
    }
    issue::ReadArt art = issue::read_art_paths(paths, issue::read_pack);
    read.left_out = std::move(art.errors);
    for (issue::ArtFile& file : art.files) {
        const std::string why = cellview::ansi::not_text_art(file.bytes, file.name);
        if (why.empty()) {
            read.drawings.push_back(Drawing{std::move(file), view, std::nullopt});
        } else {
            read.left_out.push_back(file.name + ": " + why);
        }
    }
    if (read.drawings.empty()) {
        read.errors = std::move(read.left_out);
        read.left_out.clear();
        if (read.errors.empty()) read.errors.push_back("no art files to draw");
    }
    return read;
}

// One file named, and it alone read: its picture is OUT itself, unless OUT
// ends with '/' to say it is a folder.
bool one_picture(const SnapshotOptions& options, const std::vector<Drawing>& drawings)
{
    const std::vector<std::string>& paths = options.art_paths;
    return paths.size() == 1 && drawings.size() == 1 && drawings.front().file.name == paths.front() &&
           options.png_path.back() != '/';
}

// A picture's name in the folder OUT: the file's path under the folder
// named, or, for a file or pack named itself, from its own name on; with
// .png added.
std::string picture_name(const std::vector<std::string>& paths, const std::string& file)
{
    for (const std::string& path : paths) {
        const std::string folder = path.back() == '/' ? path : path + "/";
        if (file.compare(0, folder.size(), folder) != 0) continue;
        std::error_code error;
        const std::string under = file.substr(folder.size());
        return (fs::is_directory(path, error) ? under : base_name(path) + "/" + under) + ".png";
    }
    return base_name(file) + ".png";
}

// Where each file's picture goes, or an empty list and why in `error`.
std::vector<std::string> picture_paths(const SnapshotOptions& options, const std::vector<Drawing>& drawings,
                                       std::string& error)
{
    if (one_picture(options, drawings)) return {options.png_path};
    std::vector<std::string> paths;
    std::set<std::string> names;
    const std::string folder = options.png_path.back() == '/' ? options.png_path : options.png_path + "/";
    for (const Drawing& drawing : drawings) {
        const issue::ArtFile& file = drawing.file;
        const std::string name = picture_name(options.art_paths, file.name);
        if (!names.insert(name).second) {
            error = file.name + ": another file of the same name would be drawn to " + folder + name;
            return {};
        }
        paths.push_back(folder + name);
    }
    return paths;
}

bool make_folder(const std::string& folder, const Voice& voice)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error && fs::is_directory(folder, error)) return true;
    voice.say(folder + ": cannot be made a folder: " +
              (error ? error.message() : std::string("a file of that name is there")));
    return false;
}

} // namespace

pc::TextPage page_of_art(const cellview::ansi::ViewedArt& art, const std::vector<uint8_t>& file,
                         const std::string& name, std::vector<std::string>& warnings)
{
    const cellview::ansi::CellImage& image = art.image;
    const auto columns = static_cast<unsigned>(std::clamp(art.look.width, 1, image.columns()));
    const auto rows = static_cast<unsigned>(image.rows());
    std::vector<uint16_t> cells;
    cells.reserve(size_t{columns} * rows);
    for (int row = 0; row < image.rows(); ++row) {
        for (unsigned column = 0; column < columns; ++column)
            cells.push_back(image.at(row, static_cast<int>(column)));
    }
    // What the page loads into font RAM and the DAC while it is shown, and
    // its dot clock, as the viewer takes them.
    const issue::PageLookBlocks look = issue::look_of(art, file, name, warnings);
    const uint8_t flags = look.look.flags;
    const bool own_font = (flags & cellview::LOOK_OWN_FONT) != 0;
    const bool lines_50 = issue::shown_in_80x50(art.look.lines_50 && !own_font, image.rows());
    pc::TextPage page = pc::page_in_rom_font(columns, rows, std::move(cells),
                                             lines_50 ? LINES_80X50 : LINES_80X25, art.look.ice_colours);
    if (own_font) {
        page.font = look.font;
        page.font_glyphs = (flags & cellview::LOOK_512_GLYPHS) != 0 ? 512 : 256;
        page.font_lines = look.look.font_height;
    }
    if ((flags & cellview::LOOK_OWN_PALETTE) != 0 && look.palette.size() >= page.palette.size() * 3) {
        for (unsigned colour = 0; colour < page.palette.size(); ++colour) {
            const uint8_t* dac = &look.palette[colour * 3];
            page.palette[colour] = pc::Rgb{dac[0], dac[1], dac[2]};
        }
    }
    if ((flags & cellview::LOOK_8_DOTS) != 0) page.dot_width = pc::EIGHT_DOTS;
    return page;
}

int write_whole_pages(const SnapshotOptions& options, const std::string& name, std::ostream& messages)
{
    const Voice voice{name, messages};
    Drawings read = read_drawings(options.art_paths, issue::ViewOptions{options.width});
    const std::vector<Drawing>& drawings = read.drawings;
    std::string clash;
    const std::vector<std::string> outputs =
        read.errors.empty() ? picture_paths(options, drawings, clash) : std::vector<std::string>{};
    if (!clash.empty()) read.errors.push_back(clash);
    for (const std::string& line : read.errors)
        voice.say(line);
    if (!read.errors.empty()) return EXIT_NOTHING_TO_DRAW;
    for (const std::string& line : read.left_out)
        voice.say(line);

    bool written = true;
    const bool into_folder = !one_picture(options, drawings);
    for (size_t i = 0; i < drawings.size(); ++i) {
        const issue::ArtFile& file = drawings[i].file;
        cellview::ansi::ViewedArt art = cellview::ansi::view_art(file.bytes, file.name, drawings[i].view);
        for (const cellview::ansi::Diagnostic& warning : art.warnings)
            voice.say(cellview::ansi::format_diagnostic(file.name, warning));
        if (drawings[i].entry) {
            const issue::EntryShown shown =
                issue::entry_shown(*drawings[i].entry, file.bytes, file.name, art.look);
            art.look.lines_50 = shown.lines_50;
            art.look.ice_colours = shown.ice_colours;
        }
        if (into_folder && !make_folder(fs::path(outputs[i]).parent_path().string(), voice))
            return EXIT_NOT_WRITTEN;
        std::vector<std::string> look_warnings;
        const pc::TextPage page = page_of_art(art, file.bytes, file.name, look_warnings);
        for (const std::string& warning : look_warnings)
            voice.say(warning);
        const std::unique_ptr<PictureLines> picture =
            sized_lines(page_lines(page), options.scale, options.thumbnail_width);
        std::string error;
        if (!write_png(outputs[i], *picture, error)) {
            voice.say(error);
            written = false;
        }
    }
    return written ? 0 : EXIT_NOT_WRITTEN;
}

} // namespace host

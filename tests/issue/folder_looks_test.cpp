// An issue folder of every format: each page opens on the simulated PC in
// the font, palette and dot width its file brings, to the very pixels the
// same file shows without a manifest; its caption and aspect come along;
// and what a manifest asks that a format cannot take is refused in one
// line naming the manifest's row.
#include "command_run.h"
#include "host/headless/headless.h"
#include "host/issue/issue_builder.h"
#include "host/issue/issue_folder.h"
#include "host/keys/key_script.h"
#include "pc/renderer.h"
#include "sim/binding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using host::issue::BuiltIssue;

const fs::path FORMATS = FORMAT_FIXTURE_DIR;

std::string sauce_record(const std::string& title, const std::string& author, uint8_t data_type,
                         uint8_t file_type, uint8_t flags, const std::string& font)
{
    std::string record(128, '\0');
    record.replace(0, 7, "SAUCE00");
    record.replace(7, 35, (title + std::string(35, ' ')).substr(0, 35));
    record.replace(42, 20, (author + std::string(20, ' ')).substr(0, 20));
    record.replace(62, 20, std::string(20, ' '));
    record.replace(82, 8, "20261225");
    record[94] = static_cast<char>(data_type);
    record[95] = static_cast<char>(file_type);
    record[96] = 80;
    record[105] = static_cast<char>(flags);
    record.replace(106, font.size(), font);
    return "\x1a" + record;
}

// 40 columns of pairs, row r in colour r + 1 on r, so that a width read
// wrong shows; `attribute_or` is put on the first cell.
std::string pairs_40_wide(int rows, uint8_t attribute_or = 0)
{
    std::string cells;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 40; ++column) {
            cells += static_cast<char>('a' + (row + column) % 26);
            cells += static_cast<char>(((row + 1) & 0x0F) | (row & 0x07) << 4);
        }
    }
    cells[1] = static_cast<char>(static_cast<uint8_t>(cells[1]) | attribute_or);
    return cells;
}

class FolderLooks : public test::ScratchFolderTest {
  protected:
    void write(const std::string& name, const std::string& contents) const
    {
        std::ofstream(path(name), std::ios::binary) << contents;
    }
    void copy_fixture(const std::string& fixture, const std::string& name) const
    {
        fs::copy_file(FORMATS / fixture, path(name), fs::copy_options::overwrite_existing);
    }

    // The files of the folder, in the manifest's order, as the viewer
    // reads them without a manifest; the binary text at 40 columns.
    BuiltIssue built_without_manifest(const std::vector<std::string>& names) const
    {
        std::vector<host::issue::ArtFile> files;
        for (const std::string& name : names) {
            const std::string text = test::read_file(path(name));
            files.push_back({path(name), std::vector<uint8_t>(text.begin(), text.end()), {}});
        }
        const host::issue::ArtViewer viewer = [](const host::issue::ArtFile& file) {
            const bool pairs =
                file.name.size() > 4 && file.name.compare(file.name.size() - 4, 4, ".bin") == 0;
            return cellview::ansi::view_art(file.bytes, file.name,
                                            cellview::ansi::ViewOptions{pairs ? 40 : 0});
        };
        return host::issue::build_issue(files, "no manifest", {}, viewer);
    }

    host::issue::FolderBuild build() const { return host::issue::build_issue_folder(directory_.string()); }
};

struct Opened {
    pc::RgbImage menu;
    pc::RgbImage page;
    pc::Vga vga; // as the page is shown
    std::optional<uint16_t> entry;
};

// The menu, and entry `entry` opened with Down and Enter, some frames on.
Opened open_entry(const cellview::sim::IssueContent& content, int entry)
{
    std::string keys;
    int frame = 5;
    for (int i = 0; i < entry; ++i, frame += 10)
        keys += "Down@" + std::to_string(frame) + " ";
    keys += "Enter@" + std::to_string(frame);
    const uint64_t menu_frame = 4;
    const uint64_t page_frame = static_cast<uint64_t>(frame + 50);
    host::HeadlessRun run;
    run.show_issue(&content);
    run.add_keys(host::parse_key_script(keys).events);
    Opened opened;
    uint64_t seen = 0;
    run.on_frame([&](const pc::Machine& m) {
        ++seen;
        if (seen == menu_frame) opened.menu = pc::render_screen(m.vga(), m.memory(), seen);
        if (seen == page_frame) {
            opened.page = pc::render_screen(m.vga(), m.memory(), seen);
            opened.vga = m.vga();
            opened.entry = cellview::sim::open_entry();
        }
    });
    run.run(page_frame + 1);
    return opened;
}

bool same_picture(const pc::RgbImage& a, const pc::RgbImage& b)
{
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

TEST_F(FolderLooks, EachPageOpensAsItsFileDoesWithoutAManifest)
{
    copy_fixture("font_and_palette.xb", "own.xb");
    copy_fixture("drawing.adf", "drawing.adf");
    copy_fixture("drawing.idf", "drawing.idf");
    copy_fixture("drawing.tnd", "drawing.tnd");
    write("pairs.bin", pairs_40_wide(6));
    // Character art in the EGA's ROM font, 8 dots a character, drawn for a CRT.
    write("ega.ans",
          "\x1b[1;33mHarbour\r\n\x1b[0;36mlights" +
              sauce_record("Harbour", "Quill", 1, 1,
                           cellview::ansi::SAUCE_LETTER_SPACING_8 | cellview::ansi::SAUCE_ASPECT_LEGACY,
                           "IBM EGA"));
    write("issue.manifest", "title Every format\n"
                            "own.xb | XBin\n"
                            "drawing.adf | ADF\n"
                            "drawing.idf | IDF\n"
                            "drawing.tnd | Tundra\n"
                            "pairs.bin | Pairs | width 40\n"
                            "ega.ans\n");
    const std::vector<std::string> names = {"own.xb",      "drawing.adf", "drawing.idf",
                                            "drawing.tnd", "pairs.bin",   "ega.ans"};

    const BuiltIssue with = host::issue::build_issue_from_paths({directory_.string()});
    ASSERT_TRUE(with.errors.empty()) << with.errors.front();
    const BuiltIssue without = built_without_manifest(names);
    ASSERT_TRUE(without.errors.empty()) << without.errors.front();
    ASSERT_EQ(with.content.items.size(), names.size());
    EXPECT_EQ(with.captions, without.captions);
    EXPECT_EQ(with.captions.back(), "Harbour - Quill, 2026-12-25");
    EXPECT_TRUE(with.legacy_aspect);

    for (size_t entry = 0; entry < names.size(); ++entry) {
        SCOPED_TRACE(names[entry]);
        const Opened shown = open_entry(with.content, static_cast<int>(entry));
        const Opened expected = open_entry(without.content, static_cast<int>(entry));
        ASSERT_EQ(shown.entry, entry);
        ASSERT_EQ(expected.entry, entry);
        EXPECT_FALSE(same_picture(shown.page, shown.menu));
        EXPECT_TRUE(same_picture(shown.page, expected.page));
    }

    // The XBin's own palette is in the DAC and its font in font RAM while
    // it is open: after the header, 16 colours, then 256 glyphs of 16 lines.
    const std::string xbin = test::read_file(path("own.xb"));
    const Opened own = open_entry(with.content, 0);
    for (uint8_t colour = 0; colour < 16; ++colour) {
        SCOPED_TRACE(int{colour});
        const pc::Rgb dac = own.vga.palette_colour(colour);
        EXPECT_EQ(dac.red, static_cast<uint8_t>(xbin[11 + colour * 3]));
        EXPECT_EQ(dac.green, static_cast<uint8_t>(xbin[12 + colour * 3]));
        EXPECT_EQ(dac.blue, static_cast<uint8_t>(xbin[13 + colour * 3]));
    }
    const uint8_t* glyph = own.vga.glyph(0, 'A');
    EXPECT_EQ(std::string(glyph, glyph + 16), xbin.substr(11 + 48 + 'A' * 16, 16));
    const Opened ega = open_entry(with.content, 5);
    EXPECT_EQ(ega.vga.character_height(), 14);
    EXPECT_EQ(ega.vga.dots_per_character(), 8u);
}

TEST_F(FolderLooks, RefusesWhatAFormatCannotTakeInOneLineAndSaysWhatTheVgaCannotShow)
{
    const std::string folder = directory_.string();
    const std::string manifest = folder + "/issue.manifest:2:1: ";
    const std::string xbin = test::read_file(FORMATS / "font_and_palette.xb");
    struct Case {
        const char* what;
        const char* entry; // the manifest's one entry
        std::string error; // empty: built
    };
    const Case cases[] = {
        {"80x50 with a font of the page's own", "own.xb | XBin | 80x50",
         manifest + "80x50: " + folder + "/own.xb brings a font of its own"},
        {"a width for a format that says its own", "drawing.adf | ADF | width 40",
         manifest + "width 40: " + folder + "/drawing.adf is ADF art, which says its own width"},
        {"iCE colours for a format that says its own", "own.xb | XBin | ice off",
         manifest + "ice off: " + folder + "/own.xb is XBin art, which says its own colours"},
        {"fewer rows than the art's", "drawing.idf | IDF | rows 3",
         manifest + "rows 3: " + folder + "/drawing.idf is 4 rows tall"},
        {"80x50 wider than text memory holds", "wide.bin | Wide | width 330, 80x50",
         manifest + "an 80x50 page is at most 320 columns wide, not 330"},
        {"a blinking cell without iCE colours", "blink.bin | Blink | width 40",
         folder + "/blink.bin:1:1: cell with the blink bit"},
        {"an XBin cut short", "cut.xb | Cut", folder + "/cut.xb: the XBin data ends after"},
        {"an XBin cut in its font, which is no XBin", "cut_font.xb | Cut",
         folder + "/cut_font.xb: is named or marked as XBin but ends inside its XBin font"},
        {"a blinking cell with iCE colours", "blink.bin | Blink | width 40, ice on", ""},
        {"more rows than the art's", "drawing.idf | IDF | rows 30", ""},
        {"more colours than a palette holds", "many.tnd | Many", ""},
    };
    copy_fixture("font_and_palette.xb", "own.xb");
    copy_fixture("drawing.adf", "drawing.adf");
    copy_fixture("drawing.idf", "drawing.idf");
    copy_fixture("twenty_colours.tnd", "many.tnd");
    write("wide.bin", std::string(330 * 2 * 2, '\x07'));
    write("blink.bin", pairs_40_wide(2, 0x80));
    write("cut.xb", xbin.substr(0, 11 + 48 + 4096 + 60)); // in its cells
    write("cut_font.xb", xbin.substr(0, 11 + 48 + 2048));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("issue.manifest", std::string("title T\n") + c.entry + "\n");
        const host::issue::FolderBuild built = build();
        if (c.error.empty()) {
            ASSERT_TRUE(built.issue) << built.errors.front();
            continue;
        }
        EXPECT_FALSE(built.issue);
        ASSERT_EQ(built.errors.size(), 1u) << built.errors.front() << "\n" << built.errors.back();
        EXPECT_EQ(built.errors.front().rfind(c.error, 0), 0u) << built.errors.front();
    }

    // The Tundra drawing's 21 colours are the format's, said and shown as the
    // viewer shows them; the IDF's extra rows are zero cells; an XBin with
    // no SAUCE record has iCE colours as its header says (the plain page
    // before it none, as the manifest says nothing).
    write("plain.ans", "plain");
    write("nosauce.xb", xbin.substr(0, xbin.size() - 129));
    write("issue.manifest", "title T\nmany.tnd | Many\ndrawing.idf | IDF | rows 30\nplain.ans\nnosauce.xb\n");
    const host::issue::FolderBuild built = build();
    ASSERT_TRUE(built.issue) << built.errors.front();
    EXPECT_EQ(built.issue->facts.ice_colours.bits[0], 0x0B) << "the Tundra, IDF and XBin pages";
    ASSERT_EQ(built.warnings.size(), 1u);
    EXPECT_NE(built.warnings.front().find("many.tnd: uses 21 colours"), std::string::npos)
        << built.warnings.front();
    const cellview::MenuItem& idf = built.issue->items[1];
    EXPECT_EQ(idf.rows, 30);
    const size_t last_row = idf.page.segment * size_t{16} + 29 * size_t{160};
    EXPECT_EQ(std::string(built.issue->images.begin() + static_cast<std::ptrdiff_t>(last_row),
                          built.issue->images.begin() + static_cast<std::ptrdiff_t>(last_row + 160)),
              std::string(160, '\0'));
}

} // namespace

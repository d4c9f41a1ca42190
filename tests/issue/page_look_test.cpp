// A page's own look: the builder lays its font and palette among the images
// and names them in the look table; the program, on the simulated PC, puts
// them into font RAM and the DAC when the page opens (with 8-dot
// characters, the rows of its cell height, half-cell scrolling) and the
// ROM's back when it is left, the bar pulsing again. The art with a font
// and a palette is filled in by hand, as a reader of such a format would.
#include "host/headless/headless.h"
#include "host/issue/issue_builder.h"
#include "host/keys/key_script.h"
#include "look_fixture.h"
#include "pc/vga_fonts.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <string>

namespace {

using cellview::ansi::ViewedArt;
using host::issue::ArtFile;
using host::issue::BuiltIssue;
using test::lettered_art;
using test::made_up_font;
using test::made_up_palette;
using test::viewer;

ArtFile text_file(const std::string& name, const std::string& text)
{
    return ArtFile{name, std::vector<uint8_t>(text.begin(), text.end()), {}};
}

std::string sauce_with_font(const std::string& font, uint8_t flags = 0)
{
    std::string record(128, '\0');
    record.replace(0, 7, "SAUCE00");
    record[94] = 1;
    record[95] = 1;
    record[96] = 80;
    record[105] = static_cast<char>(flags);
    record.replace(106, font.size(), font);
    return "\x1a" + record;
}

std::vector<uint8_t> block_at(const BuiltIssue& built, cellview::FarPointer at, size_t bytes)
{
    const size_t from = (at.segment - cellview::CONTENT_SEGMENT) * size_t{16} + at.offset;
    return std::vector<uint8_t>(built.content.images.begin() + static_cast<std::ptrdiff_t>(from),
                                built.content.images.begin() + static_cast<std::ptrdiff_t>(from + bytes));
}

TEST(PageLook, FontsAndPalettesAreBlocksOfTheirOwnThatTheLookTableNames)
{
    ViewedArt own = lettered_art(300); // two parts, one font for both
    own.font = made_up_font(14, 512);
    own.palette = made_up_palette();
    own.look.letter_spacing = 8;
    ViewedArt palette_only = lettered_art(3);
    palette_only.palette = made_up_palette();
    palette_only.palette->dac[0] = 99; // beyond 6 bits: kept to 63
    const BuiltIssue built = host::issue::build_issue(
        {text_file("plain.ans", "plain"), text_file("own.xb", "own"), text_file("pal.xb", "pal")}, "looks",
        {}, viewer({{"own.xb", own}, {"pal.xb", palette_only}}));
    ASSERT_TRUE(built.errors.empty());
    const auto& looks = built.content.looks;
    ASSERT_EQ(looks.size(), built.content.items.size());
    ASSERT_EQ(looks.size(), 4u);
    EXPECT_EQ(looks[0].flags, 0) << "a page with no look of its own";
    for (size_t part : {1u, 2u}) {
        SCOPED_TRACE(part);
        EXPECT_EQ(looks[part].flags, cellview::LOOK_OWN_FONT | cellview::LOOK_512_GLYPHS |
                                         cellview::LOOK_OWN_PALETTE | cellview::LOOK_8_DOTS);
        EXPECT_EQ(looks[part].font_height, 14);
        EXPECT_EQ(looks[part].font.offset, 0);
        EXPECT_EQ(block_at(built, looks[part].font, own.font->bits.size()), own.font->bits);
        EXPECT_EQ(block_at(built, looks[part].palette, 48),
                  std::vector<uint8_t>(own.palette->dac.begin(), own.palette->dac.end()));
    }
    EXPECT_EQ(looks[1].font.segment, looks[2].font.segment) << "the parts of a file share its font";
    EXPECT_EQ(looks[3].flags, cellview::LOOK_OWN_PALETTE);
    EXPECT_EQ(block_at(built, looks[3].palette, 1)[0], 63);
    // The blocks lie after every page.
    const cellview::MenuItem& last = built.content.items.back();
    EXPECT_GE(looks[1].font.segment, last.page.segment + last.rows * 10);

    const BuiltIssue plain = host::issue::build_issue({text_file("plain.ans", "plain")}, "plain");
    EXPECT_TRUE(plain.content.looks.empty()) << "no looks: no table, the program does what it always did";
}

TEST(PageLook, SauceFontNamesOfTheRomAreShownInTheirFontAndOthersAreNamedInAWarning)
{
    struct Case {
        const char* font;
        uint8_t height; // 0: no font of the page's own
        const uint8_t* glyphs;
        bool warned;
    };
    const Case cases[] = {
        {"IBM EGA", 14, &pc::font_8x14[0][0], false},
        {"IBM EGA43", 8, &pc::font_8x8[0][0], false},
        {"IBM EGA 437", 14, &pc::font_8x14[0][0], false},
        {"IBM VGA", 0, nullptr, false},
        {"IBM VGA50", 0, nullptr, false},
        {"", 0, nullptr, false},
        {"Amiga Topaz 1+", 0, nullptr, true},
        {"IBM VGA 866", 0, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        const BuiltIssue built = host::issue::build_issue(
            {text_file("a.ans", "x" + sauce_with_font(c.font)), text_file("b.ans", "y")}, "h");
        ASSERT_TRUE(built.errors.empty());
        bool warned = false;
        for (const std::string& warning : built.warnings)
            warned = warned || (warning.find("a.ans") != std::string::npos &&
                                warning.find(std::string("\"") + c.font + "\"") != std::string::npos &&
                                warning.find("VGA font") != std::string::npos);
        EXPECT_EQ(warned, c.warned);
        if (c.height == 0) {
            EXPECT_TRUE(built.content.looks.empty());
            continue;
        }
        ASSERT_EQ(built.content.looks.size(), 2u);
        EXPECT_EQ(built.content.looks[0].flags, cellview::LOOK_OWN_FONT);
        EXPECT_EQ(built.content.looks[0].font_height, c.height);
        EXPECT_EQ(block_at(built, built.content.looks[0].font, 256u * c.height),
                  std::vector<uint8_t>(c.glyphs, c.glyphs + 256 * c.height));
        EXPECT_EQ(built.content.looks[1].flags, 0);
    }

    // SAUCE's 8-dot letter spacing alone is a look too.
    const BuiltIssue eight =
        host::issue::build_issue({text_file("a.ans", "x" + sauce_with_font("", 0x02))}, "h");
    ASSERT_EQ(eight.content.looks.size(), 1u);
    EXPECT_EQ(eight.content.looks[0].flags, cellview::LOOK_8_DOTS);
    EXPECT_FALSE(eight.legacy_aspect);

    // Art drawn for a CRT's taller pixels makes the window and the page
    // show them so.
    const BuiltIssue stretched = host::issue::build_issue(
        {text_file("a.ans", "x"), text_file("b.ans", "y" + sauce_with_font("", 0x08))}, "h");
    EXPECT_TRUE(stretched.legacy_aspect);
}

// A page's font takes the simulated PC's memory beside its rows: a file
// whose rows fit but not with its font is left out, and a font that leaves
// less than a row keeps the files after it from being read at all.
TEST(PageLook, FontsTakeTheirRoomInMemory)
{
    const size_t row = cellview::TEXT_ROW_BYTES;
    const size_t room = cellview::sim::CONTENT_CAPACITY_BYTES - cellview::MENU_IMAGE_ROWS * row;
    const size_t font_bytes = 256 * 16;
    // The least the first file can leave (it leaves whole rows) that holds
    // `bytes`.
    const auto leaving = [&](size_t bytes) {
        size_t left = room % row;
        while (left < bytes)
            left += row;
        return left;
    };
    struct Case {
        const char* what;
        int own_rows;
        bool own_font;
        size_t left; // by the first file
        size_t read; // files asked for, in order
        size_t shown;
    };
    const Case cases[] = {
        {"its rows fit, not its font", 10, true, leaving(10 * row), 2, 1},
        {"the same rows without a font", 10, false, leaving(10 * row), 2, 2},
        {"its font leaves less than a row", 1, true, leaving(row + font_bytes), 2, 2},
        {"its font leaves a row", 1, true, leaving(2 * row + font_bytes), 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewedArt own = lettered_art(c.own_rows);
        if (c.own_font) own.font = made_up_font(16, 256);
        const int filler_rows = static_cast<int>((room - c.left) / row);
        std::vector<size_t> asked;
        const host::issue::ReadArtFile read = [&asked](size_t index) {
            asked.push_back(index);
            return host::issue::FileBytes{std::vector<uint8_t>{'x'}, {}};
        };
        const BuiltIssue built =
            host::issue::build_issue({"filler.xb", "own.xb", "after.ans"}, read, "room",
                                     viewer({{"filler.xb", lettered_art(filler_rows)}, {"own.xb", own}}));
        ASSERT_TRUE(built.errors.empty()) << built.errors.front();
        std::vector<size_t> in_order(c.read);
        std::iota(in_order.begin(), in_order.end(), size_t{0});
        EXPECT_EQ(asked, in_order);
        EXPECT_EQ(built.files_shown, c.shown);
        EXPECT_EQ(built.files_left_out, 3 - c.shown);
        EXPECT_LE(built.content.images.size(), cellview::sim::CONTENT_CAPACITY_BYTES);
    }
}

// The menu with a plain entry first and the page with its own look second,
// opened with Down and Enter, as the program shows them frame by frame.
class LookRun : public ::testing::Test {
  protected:
    void build(const ViewedArt& own)
    {
        built_ = host::issue::build_issue({text_file("plain.ans", "plain"), text_file("own.xb", "own")},
                                          "looks", {}, viewer({{"own.xb", own}}));
        ASSERT_TRUE(built_.errors.empty());
        ASSERT_EQ(built_.content.looks.size(), 2u);
    }
    void run(const std::string& keys, uint64_t frames)
    {
        run_.show_issue(&built_.content);
        run_.add_keys(host::parse_key_script("Down@5 Enter@15 " + keys).events);
        run_.on_frame([this](const pc::Machine& m) {
            vgas_.push_back(m.vga());
            top_left_.push_back(m.cell(0, 0));
        });
        run_.run(frames);
    }

    BuiltIssue built_;
    host::HeadlessRun run_;
    std::vector<pc::Vga> vgas_;
    std::vector<uint16_t> top_left_;
};

TEST_F(LookRun, TheFontPaletteAndDotWidthHoldWhileThePageIsOpenAndTheRomsComeBackAfter)
{
    ViewedArt own = lettered_art(40);
    own.font = made_up_font(14, 256);
    own.palette = made_up_palette();
    own.look.letter_spacing = 8;
    build(own);
    run("Esc@80", 200);
    ASSERT_GE(vgas_.size(), 200u);

    const pc::Vga& open = vgas_[60];
    EXPECT_EQ(open.character_height(), 14);
    EXPECT_EQ(open.text_rows(), 28u);
    EXPECT_EQ(open.dots_per_character(), 8u);
    EXPECT_EQ(open.pel_panning(), 8) << "no shift in 8-dot text either";
    for (int glyph : {int{'A'}, int{'Z'}, 0xFF}) {
        SCOPED_TRACE(glyph);
        EXPECT_TRUE(std::equal(own.font->bits.begin() + glyph * 14, own.font->bits.begin() + glyph * 14 + 14,
                               open.glyph(0, static_cast<uint8_t>(glyph))));
    }
    for (uint8_t colour = 0; colour < 16; ++colour) {
        SCOPED_TRACE(int{colour});
        const pc::Rgb shown = open.palette_colour(colour);
        EXPECT_EQ(shown.red, own.palette->dac[colour * 3]);
        EXPECT_EQ(shown.green, own.palette->dac[colour * 3 + 1]);
        EXPECT_EQ(shown.blue, own.palette->dac[colour * 3 + 2]);
    }

    const pc::Vga& menu = vgas_[120];
    EXPECT_EQ(menu.character_height(), 16);
    EXPECT_EQ(menu.text_rows(), 25u);
    EXPECT_EQ(menu.dots_per_character(), 9u);
    EXPECT_TRUE(std::equal(&pc::font_8x16[0x41][0], &pc::font_8x16[0x41][0] + 16, menu.glyph(0, 'A')));
    EXPECT_EQ(menu.palette_colour(1), (pc::Rgb{0, 0, 42})) << "the default palette";
    // The bar's colour 5 pulses again.
    std::vector<uint8_t> greens;
    for (size_t frame = 100; frame < 200; ++frame)
        greens.push_back(vgas_[frame].dac[5].green);
    EXPECT_NE(*std::min_element(greens.begin(), greens.end()),
              *std::max_element(greens.begin(), greens.end()));
    for (size_t frame = 100; frame < 200; ++frame)
        EXPECT_EQ(vgas_[frame].dac[5].red, 0) << "frame " << frame << " shows the pulse's green, not magenta";
}

TEST_F(LookRun, APageTallerThanItsRowsScrollsByHalfItsCellHeight)
{
    struct Case {
        int height;
        std::vector<uint8_t> row_scans; // after each step down
    };
    const Case cases[] = {{14, {7, 0, 7, 0}}, {8, {4, 0, 4, 0}}, {9, {5, 0, 5, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        vgas_.clear();
        top_left_.clear();
        run_ = host::HeadlessRun();
        ViewedArt own = lettered_art(120);
        own.font = made_up_font(c.height, 256);
        build(own);
        // Held Down steps once a frame; Up brings it back.
        run("+Down@60 -Down@64 +Up@90 -Up@94 Esc@120", 140);
        const unsigned rows = 400 / static_cast<unsigned>(c.height);
        EXPECT_EQ(vgas_[55].text_rows(), rows);
        std::vector<uint8_t> scans;
        uint8_t last = vgas_[59].preset_row_scan();
        EXPECT_EQ(last, 0);
        for (size_t frame = 60; frame < 90 && scans.size() < c.row_scans.size(); ++frame) {
            if (vgas_[frame].preset_row_scan() != last ||
                (top_left_[frame] & 0xFF) != (top_left_[frame - 1] & 0xFF)) {
                last = vgas_[frame].preset_row_scan();
                scans.push_back(last);
            }
        }
        EXPECT_EQ(scans, c.row_scans);
        // Two whole rows down, then back to the top.
        EXPECT_EQ(top_left_[85] & 0xFF, 'C');
        EXPECT_EQ(vgas_[85].preset_row_scan(), 0);
        EXPECT_EQ(top_left_[115] & 0xFF, 'A');
        EXPECT_EQ(vgas_[115].preset_row_scan(), 0);
    }
}

// An EGA's text is 8 dots wide already and its clock register cannot be
// read back: the viewer leaves the clock alone there; the font gives the
// rows 350 scan lines hold.
TEST_F(LookRun, OnAnEgaTheFontLoadsAndTheClockIsLeftAlone)
{
    pc::MachineConfig ega;
    ega.adapter = pc::Adapter::Ega;
    run_ = host::HeadlessRun(ega);
    ViewedArt own = lettered_art(10);
    own.font = made_up_font(14, 256);
    own.look.letter_spacing = 8;
    build(own);
    run("Esc@80", 120);
    EXPECT_EQ(vgas_[60].character_height(), 14);
    EXPECT_EQ(vgas_[60].text_rows(), 25u);
    for (const pc::TraceEntry& entry : run_.machine().trace().entries) {
        const bool clock_or_sequencer =
            entry.kind == pc::TraceKind::PortWrite && (entry.args[0] == 0x3C2 || entry.args[0] == 0x3C4);
        EXPECT_FALSE(clock_or_sequencer) << pc::to_string(entry);
    }
}

TEST_F(LookRun, FiveHundredAndTwelveGlyphsUseTheCharacterMapSelect)
{
    ViewedArt own = lettered_art(10);
    own.font = made_up_font(16, 512);
    build(own);
    run("Esc@80", 120);
    const pc::Vga& open = vgas_[60];
    EXPECT_EQ(open.character_map(false), 0u);
    EXPECT_EQ(open.character_map(true), 1u);
    EXPECT_TRUE(std::equal(own.font->bits.begin() + (256 + 'A') * 16,
                           own.font->bits.begin() + (256 + 'A') * 16 + 16, open.glyph(1, 'A')));
    EXPECT_EQ(vgas_[110].character_map(true), 0u) << "the mode set puts map select 0 back";
}

} // namespace

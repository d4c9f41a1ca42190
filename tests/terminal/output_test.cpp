// What the terminal front end sends: the VGA screen as terminal cells, and
// only the cells that changed since the last frame.
#include "host/headless/headless.h"
#include "host/terminal/cp437.h"
#include "host/terminal/glyph_shapes.h"
#include "host/terminal/painter.h"
#include "host/terminal/palette256.h"
#include "host/terminal/picture.h"
#include "host/terminal/screen.h"
#include "pc/screen_changes.h"
#include "pc/vga_fonts.h"
#include "terminal/terminal_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace {

using host::TerminalCell;
using host::TerminalColour;
using host::TerminalSize;
using Position = std::pair<unsigned, unsigned>;
using test::TerminalModel;

// The VGA state of one frame of the program, or of a screen made up here.
struct Screen {
    pc::Vga vga;
    pc::Memory memory;
    uint64_t frame = 0;

    // Text memory holds two bytes a cell, the character code and then the attribute. Row 3, column
    // 10 is cell 250, so its code lies at offset 500 and its attribute at 501. The row counts from
    // the start of text memory and ignores the CRTC start address, so row 25 can be filled while a
    // 25-row screen does not show it yet.
    void set_cell(unsigned row, unsigned column, uint8_t code, uint8_t attribute)
    {
        memory.text_memory()[(row * 80 + column) * 2] = code;
        memory.text_memory()[(row * 80 + column) * 2 + 1] = attribute;
    }
    void fill_row(unsigned row, uint8_t code, uint8_t attribute)
    {
        for (unsigned column = 0; column < 80; ++column)
            set_cell(row, column, code, attribute);
    }
    // Looked up in the VGA state at the time of the call, so after a test writes to the DAC this
    // gives the new colour.
    TerminalColour colour(unsigned index) const { return host::terminal_colour(vga.palette_colour(index)); }
};

// The machine is set up in the given mode and no program is run on it. Screen holds its VGA state
// and memory by value, so the result outlives the machine and a test may change it freely.
Screen blank_screen(pc::StartMode mode)
{
    pc::MachineConfig config;
    config.start_mode = mode;
    const pc::Machine machine(config);
    return Screen{machine.vga(), machine.memory(), 0};
}

// Runs the program headless and copies the VGA state and memory out in the frame callback once the
// wanted frame comes. If that frame never came, the result would be a default Screen with frame 0.
Screen program_screen_at(uint64_t frame)
{
    host::HeadlessRun run;
    run.machine().trace().enabled = false;
    Screen screen;
    // The callback is handed a const machine, and stopping the run needs one that can be changed,
    // so the lambda captures this reference as well.
    pc::Machine& machine = run.machine();
    run.on_frame([&](const pc::Machine& m) {
        if (m.frame() != frame) return;
        screen = Screen{m.vga(), m.memory(), m.frame()};
        machine.request_stop("captured");
    });
    run.run(frame);
    return screen;
}

// The painter keeps what it last sent, so the order of paint() calls within a test matters: the
// first draws the whole picture and later ones send differences. GoogleTest builds a new fixture
// for each test, so nothing carries over from one test to the next.
class TerminalOutput : public ::testing::Test {
  protected:
    // Starts from a fresh grid on every call and drops the row span the composer returns, so a
    // picture made here never comes with a scroll hint. The scroll test calls the composer itself
    // for that reason.
    host::TerminalGrid compose(const Screen& screen, TerminalSize size, const std::string& status = "")
    {
        host::TerminalGrid grid;
        grid.reset(size);
        host::compose_terminal_screen(screen.vga, screen.memory, screen.frame, status, shapes_, grid);
        return grid;
    }

    // Paints `picture` and returns what the terminal was sent.
    std::string paint(const host::TerminalGrid& picture, host::RowSpan scrolling = {})
    {
        std::string out;
        painter_.paint(picture, out, scrolling);
        return out;
    }

    host::GlyphShapes shapes_;
    host::TerminalPainter painter_;
};

TEST_F(TerminalOutput, TheFirstFrameDrawsTheWholeScreenAndAnUnchangedFrameSendsNothing)
{
    const Screen menu = program_screen_at(100);
    const host::TerminalGrid picture = compose(menu, {80, 25});
    TerminalModel terminal({80, 25});
    terminal.apply(paint(picture));
    EXPECT_EQ(terminal.trouble, "");
    EXPECT_TRUE(test::shows_picture(terminal.grid, picture));
    // This grid is a new object with equal cells, so the painter has to compare contents to find
    // that there is nothing to send.
    EXPECT_EQ(paint(compose(menu, {80, 25})), "");
}

TEST_F(TerminalOutput, ANewColourFiveResendsOnlyTheCellsThatShowColourFive)
{
    Screen menu = program_screen_at(100);
    TerminalModel terminal({80, 25});
    terminal.apply(paint(compose(menu, {80, 25})));

    // A colour number reaches the DAC through the attribute palette, so the register to change is
    // the one that entry 5 names, which need not be register 5. The three components are 6-bit
    // values, 0 to 63.
    menu.vga.dac[menu.vga.attribute[5]] = pc::Rgb{10, 50, 20};
    const host::TerminalGrid picture = compose(menu, {80, 25});
    // apply() clears the written set first, so from here on it holds the cells of this second
    // batch and not those of the first full frame.
    terminal.apply(paint(picture));
    EXPECT_EQ(terminal.trouble, "");
    EXPECT_TRUE(test::shows_picture(terminal.grid, picture));
    ASSERT_FALSE(terminal.written.empty()) << "the selection bar is in colour 5";
    const uint8_t* text = menu.memory.text_memory();
    for (const Position& cell : terminal.written) {
        SCOPED_TRACE(testing::Message() << "row " << cell.first << " column " << cell.second);
        const uint8_t code = text[(cell.first * 80 + cell.second) * 2];
        const uint8_t attribute = text[(cell.first * 80 + cell.second) * 2 + 1];
        // The background is bits 4 to 6, and the mask drops bit 7: attributes 5Fh and DFh both
        // have background 5.
        const bool background_5 = ((attribute >> 4) & 0x07) == 5;
        // A blank shows nothing of its foreground, so foreground 5 on a blank is no reason to send
        // the cell again.
        const bool foreground_5 = (attribute & 0x0F) == 5 && host::cp437_character(code) != U' ';
        EXPECT_TRUE(background_5 || foreground_5);
    }
}

TEST_F(TerminalOutput, AStatusLineComesAndGoesWithOnlyItsOwnCells)
{
    const Screen menu = program_screen_at(100);
    TerminalModel terminal({80, 25});
    terminal.apply(paint(compose(menu, {80, 25})));

    terminal.apply(paint(compose(menu, {80, 25}, "press Ctrl+C again to quit")));
    ASSERT_FALSE(terminal.written.empty());
    for (const Position& cell : terminal.written)
        EXPECT_EQ(cell.first, 24u) << "a status line on a 25-row terminal lies over the last row";
    // The cast cuts characters outside ASCII to their low byte, which does no harm when looking
    // for an ASCII message.
    std::string last_row;
    for (unsigned column = 0; column < 80; ++column)
        last_row += static_cast<char>(terminal.grid.at(24, column).character);
    EXPECT_NE(last_row.find("press Ctrl+C again to quit"), std::string::npos);

    // Composed without the status text, the last row gets back the cells the message lay over, and
    // the painter must send those and leave the other 24 rows alone.
    const host::TerminalGrid picture = compose(menu, {80, 25});
    terminal.apply(paint(picture));
    EXPECT_TRUE(test::shows_picture(terminal.grid, picture));
    for (const Position& cell : terminal.written)
        EXPECT_EQ(cell.first, 24u);
}

TEST_F(TerminalOutput, APictureMovedUpByARowIsScrolledByTheTerminalAndOnlyTheNewRowSent)
{
    Screen screen = blank_screen(pc::StartMode::Text80x25);
    // One row more than the screen shows, so that the row that comes in at the bottom has text of
    // its own. From one row to the next the letter moves on by one and the colour changes, so
    // without a scroll every cell would have to be sent again.
    for (unsigned row = 0; row < 26; ++row) {
        for (unsigned column = 0; column < 80; ++column)
            screen.set_cell(row, column, static_cast<uint8_t>('A' + (row + column) % 26),
                            static_cast<uint8_t>(1 + row % 7));
    }
    TerminalModel terminal({80, 30});
    // The same grid goes through both compositions, so the second finds the first picture still in
    // it.
    host::TerminalGrid grid;
    grid.reset({80, 30});
    // Both arguments are evaluated before paint() starts, and the grid is passed by reference, so
    // the painter sees the composed picture and not the blank grid.
    terminal.apply(
        paint(grid, host::compose_terminal_screen(screen.vga, screen.memory, 0, "", shapes_, grid)));

    // The start address counts cells and not bytes, so one row is 80 and not 160.
    screen.vga.crtc[pc::CRTC_START_ADDRESS_LOW] = 80; // one row further into text memory
    const host::RowSpan rows = host::compose_terminal_screen(screen.vga, screen.memory, 0, "", shapes_, grid);
    terminal.apply(paint(grid, rows));
    EXPECT_EQ(terminal.trouble, "");
    EXPECT_EQ(terminal.scrolls, 1u);
    EXPECT_TRUE(test::shows_picture(terminal.grid, grid));
    // The model moves rows on a scroll without noting them as written, so 80 cells means that
    // exactly one row went out as text.
    EXPECT_EQ(terminal.written.size(), 80u);
    for (const Position& cell : terminal.written)
        EXPECT_EQ(cell.first, rows.top + rows.count - 1) << "only the row that came in is sent";
}

// A cell of two solid halves can be sent as either half block, and a cell
// of one colour as a blank or a full block: the painter sends the one that
// needs no colour change after the cell before it, so that the edges of
// block art, which change at every half-row step of a scroll, cost a
// character each.
TEST_F(TerminalOutput, SolidHalvesAreSentInTheFormTheColoursAlreadySetDraw)
{
    constexpr TerminalColour RED = 0xAA0000;
    constexpr TerminalColour BLUE = 0x0000AA;
    constexpr TerminalColour GREEN = 0x00AA00;
    constexpr char32_t UPPER_HALF = U'\u2580';
    constexpr char32_t FULL = U'\u2588';
    struct Case {
        const char* name;
        TerminalCell first;
        TerminalCell second;
        // Counts the colour sequences of the whole second frame, the one for the first cell
        // included. A 1 therefore means that the second cell was drawn in the colours already set.
        size_t colour_changes;
    };
    // In the first case the x leaves blue on red set. Red over blue as an upper half block would
    // need red on blue, but a lower half block in blue on red looks the same and needs no change.
    // The last case needs 2, because the default colours have no known value and cannot be matched
    // with another form.
    const Case cases[] = {
        {"red over blue after text in blue on red: a lower half block",
         {U'x', BLUE, RED},
         {UPPER_HALF, RED, BLUE},
         1},
        {"a red full block after a blank on red: a blank", {U' ', RED, RED}, {FULL, RED, RED}, 1},
        {"a red blank after red text: a full block", {U'x', RED, BLUE}, {U' ', RED, RED}, 1},
        {"a blue full block after red text on blue: a blank", {U'x', RED, BLUE}, {FULL, BLUE, BLUE}, 1},
        {"a blank in the terminal's own colours after text on red: a blank still",
         {U'x', host::DEFAULT_COLOUR, RED},
         {U' ', host::DEFAULT_COLOUR, host::DEFAULT_COLOUR},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::TerminalPainter painter;
        TerminalModel terminal({80, 25});
        host::TerminalGrid picture;
        picture.reset({80, 25});
        // Column 11 starts with a character and colours that no case uses, so the second frame has
        // to write both columns, one right after the other.
        picture.at(3, 11) = TerminalCell{U'#', GREEN, 0};
        std::string out;
        painter.paint(picture, out);
        terminal.apply(out);
        picture.at(3, 10) = c.first;
        picture.at(3, 11) = c.second;
        out.clear();
        painter.paint(picture, out);
        terminal.apply(out);
        EXPECT_EQ(terminal.trouble, "");
        EXPECT_TRUE(test::shows_picture(terminal.grid, picture));
        // A colour sequence ends in the letter m, and neither the texts used here nor the UTF-8
        // bytes of the block characters contain one, so counting that letter counts the colour
        // changes.
        EXPECT_EQ(std::count(out.begin(), out.end(), 'm'), static_cast<std::ptrdiff_t>(c.colour_changes))
            << out;
    }
}

TEST_F(TerminalOutput, HalfARowOfScrollShowsSolidHalvesAsHalfBlocksAndTextFromTheUpperRow)
{
    Screen screen = blank_screen(pc::StartMode::Text80x25);
    screen.fill_row(3, 0xDB, 0x01);     // full blocks in colour 1
    screen.fill_row(4, 0x20, 0x40);     // blanks on colour 4
    screen.set_cell(3, 10, 'A', 0x07);  // a letter among the blocks
    screen.set_cell(3, 20, 0xDC, 0x12); // lower half block: colour 2 below, 1 above
    screen.set_cell(4, 20, 0xDF, 0x34); // upper half block: colour 4 above, 3 below
    // Eight scan lines are half of a 16-line character, so each terminal row now covers the lower
    // half of one text row and the upper half of the next.
    screen.vga.crtc[pc::CRTC_PRESET_ROW_SCAN] = 8;
    const host::TerminalGrid grid = compose(screen, {80, 25});

    struct Case {
        unsigned column;
        TerminalCell expected;
    };
    // Column 0 has the lower half of a colour 1 block over the upper half of a colour 4 blank. In
    // column 20 the lower half of DCh is its foreground, 2, and the upper half of DFh is its
    // foreground, 4, so 2 comes over 4. In column 10 the letter cannot be halved, so it keeps the
    // cell and its own colours, and the row below is not shown there.
    const Case cases[] = {
        {0, {U'\u2580', screen.colour(1), screen.colour(4)}},
        {10, {U'A', screen.colour(7), screen.colour(0)}},
        {20, {U'\u2580', screen.colour(2), screen.colour(4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(grid.at(3, c.column), c.expected);
    }

    // With the row scan back at 0 the same memory gives rows 3 and 4 a terminal row each, which
    // shows that the mixing above came from the scroll alone.
    screen.vga.crtc[pc::CRTC_PRESET_ROW_SCAN] = 0;
    const host::TerminalGrid unscrolled = compose(screen, {80, 25});
    EXPECT_EQ(unscrolled.at(3, 0), host::visible_cell(U'\u2588', screen.colour(1), screen.colour(0)));
    EXPECT_EQ(unscrolled.at(4, 0), host::visible_cell(U' ', 0, screen.colour(4)));
}

TEST_F(TerminalOutput, FiftyRowsShowWholeOnATallTerminalAndAtHalfHeightOnAShortOne)
{
    Screen screen = blank_screen(pc::StartMode::Text80x50);
    ASSERT_EQ(screen.vga.text_rows(), 50u);
    screen.fill_row(0, 0xDB, 0x01);
    screen.fill_row(1, 0x20, 0x20);
    screen.fill_row(49, 'E', 0x0F);

    const host::TerminalGrid tall = compose(screen, {80, 50});
    EXPECT_EQ(tall.at(0, 5), host::visible_cell(U'\u2588', screen.colour(1), 0));
    EXPECT_EQ(tall.at(49, 5).character, U'E');

    // Fifty rows at half height take 25 of the 30, which leaves two above: the picture fills rows
    // 2 to 26 and the note goes in row 27. Text rows 0 and 1 share terminal row 2, colour 1 over
    // colour 2.
    const host::TerminalGrid short_terminal = compose(screen, {80, 30});
    EXPECT_EQ(short_terminal.at(2, 5), (TerminalCell{U'\u2580', screen.colour(1), screen.colour(2)}));
    std::string note;
    for (unsigned column = 0; column < 80; ++column)
        note += static_cast<char>(short_terminal.at(27, column).character);
    EXPECT_NE(note.find("half height"), std::string::npos) << note;
}

TEST_F(TerminalOutput, ATerminalSmallerThan80By25GetsANoteInsteadOfThePicture)
{
    const Screen menu = program_screen_at(100);
    const host::TerminalGrid grid = compose(menu, {60, 20});
    std::string text;
    for (unsigned row = 0; row < 20; ++row) {
        for (unsigned column = 0; column < 60; ++column)
            text += static_cast<char>(grid.at(row, column).character);
        // The line break keeps a phrase from matching across two rows and makes the failure
        // message readable.
        text += '\n';
    }
    EXPECT_NE(text.find("at least 80x25"), std::string::npos) << text;
    EXPECT_NE(text.find("60x20"), std::string::npos) << text;
}

// The menu with colour 5 at each step of the pulse, painted for a terminal
// of 256 colours: the terminal shows the picture in the palette's nearest
// colours, the bar's background takes several of them on the way from black
// to bright green, and a step whose nearest colour is the one shown sends
// nothing.
TEST_F(TerminalOutput, OnA256ColourTerminalThePulseStillShowsInSeveralSteps)
{
    Screen menu = program_screen_at(100);
    const uint8_t* text = menu.memory.text_memory();
    // Becomes the first cell with background 5, in reading order: cell 500, for instance, is row
    // 6, column 20. Its background is sampled at every step below.
    Position bar{0, 0};
    for (unsigned cell = 0; cell < 80 * 25; ++cell) {
        if ((text[cell * 2 + 1] >> 4 & 0x07) == 5) {
            bar = {cell / 80, cell % 80};
            break;
        }
    }
    // This test needs a painter of its own, as the fixture's is built without a colour depth. It
    // lives through the whole loop, so each step is painted as a change from the one before.
    host::TerminalPainter painter(host::ColourDepth::Palette256);
    TerminalModel terminal({80, 25});
    std::set<TerminalColour> bar_colours;
    TerminalColour last_nearest = 0;
    constexpr uint8_t BRIGHTEST = 63;
    for (uint8_t level = 0; level <= BRIGHTEST; ++level) {
        SCOPED_TRACE(testing::Message() << "green " << int{level});
        menu.vga.dac[menu.vga.attribute[5]] = pc::Rgb{0, level, 0};
        const host::TerminalGrid picture = compose(menu, {80, 25});
        std::string out;
        painter.paint(picture, out);
        // A 24-bit colour is sent as 38;2 or 48;2 and its three components, a palette colour as
        // 38;5 or 48;5 and an index.
        EXPECT_EQ(out.find(";2;"), std::string::npos) << "no 24-bit colour";
        terminal.apply(out);
        EXPECT_EQ(terminal.trouble, "");
        // The grid keeps 24-bit colours and the painter turns them into palette colours as it
        // sends them, so both colours of every cell are converted here before the comparison.
        host::TerminalGrid expected = picture;
        for (unsigned row = 0; row < 25; ++row) {
            for (unsigned column = 0; column < 80; ++column) {
                TerminalCell& cell = expected.at(row, column);
                cell.foreground = host::nearest_palette_colour(cell.foreground);
                cell.background = host::nearest_palette_colour(cell.background);
            }
        }
        EXPECT_TRUE(test::shows_picture(terminal.grid, expected));
        const TerminalColour nearest = host::nearest_palette_colour(menu.colour(5));
        // Level 0 is left out because it is the first frame, which draws everything, and because
        // there is no earlier colour to compare with.
        if (level > 0 && nearest == last_nearest) {
            EXPECT_EQ(out, "");
        }
        last_nearest = nearest;
        bar_colours.insert(terminal.grid.at(bar.first, bar.second).background);
    }
    // The palette's colour cube has six steps of green, 0, 95, 135, 175, 215 and 255, and the
    // pulse from 0 to 63 passes near each of them.
    EXPECT_GE(bar_colours.size(), 6u);
}

TEST(Palette256, EachColourTakesTheNearestEntryOfTheCubeOrTheGreyRamp)
{
    struct Case {
        TerminalColour rgb;
        unsigned index;
    };
    // A cube entry is 16 + 36 * red + 6 * green + blue, with steps from 0 to 5. AA5500h is nearest
    // to steps 3, 1 and 0, which gives 16 + 108 + 6 = 130. Greys may do better on the ramp, which
    // starts at 232 with 8 and rises by 10: 555555h is 85, and entry 240 is 88, closer than the
    // cube's 95.
    const Case cases[] = {
        {0x000000, 16},  {0xFFFFFF, 231}, {0x0000AA, 19},  {0xAA5500, 130}, {0x55FF55, 83},
        {0x808080, 244}, {0x555555, 240}, {0x0A0A0A, 232}, {0x00FF00, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.rgb);
        EXPECT_EQ(host::nearest_palette_colour(c.rgb), host::PALETTE_COLOUR | c.index);
    }
    // The terminal's own colour has no RGB value to compare, so it must pass through unchanged.
    EXPECT_EQ(host::nearest_palette_colour(host::DEFAULT_COLOUR), host::DEFAULT_COLOUR);
    // The way back takes a bare index without the palette mark and gives the entry's own colour:
    // 0000AAh went to entry 19, which is really 0000AFh.
    EXPECT_EQ(host::palette_rgb(19), 0x0000AFu);
    EXPECT_EQ(host::palette_rgb(244), 0x808080u);
}

TEST(Cp437, ControlCodesAndTheHighHalfShowAsTheirVgaPictures)
{
    struct Case {
        uint8_t code;
        char32_t character;
    };
    const Case cases[] = {{0x00, U' '},      {0x01, U'\u263A'}, {0x1B, U'\u2190'}, {0x41, U'A'},
                          {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0xB0, U'\u2591'}, {0xC4, U'\u2500'},
                          {0xDB, U'\u2588'}, {0xDF, U'\u2580'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'},
                          {0xFF, U' '}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_EQ(host::cp437_character(c.code), c.character);
    }
    std::set<char32_t> distinct;
    // 00h and FFh show as a blank just as 20h does, so the range leaves them out. From 01h to FEh
    // there are 254 codes.
    for (unsigned code = 1; code < 0xFF; ++code)
        distinct.insert(host::cp437_character(static_cast<uint8_t>(code)));
    EXPECT_EQ(distinct.size(), 254u) << "every code but 00h and FFh has a character of its own";
}

} // namespace

namespace {

// On the menu the bar pulses through a DAC entry: only the cells that use
// its colour are drawn again, and the grid must come out as a whole
// composition of the new frame would, in every layout the picture takes.
TEST_F(TerminalOutput, ADacChangeRedrawsOnlyTheCellsOfItsColourAndGivesTheWholePicture)
{
    struct Case {
        const char* layout;
        pc::StartMode mode;
        uint8_t preset_row_scan;
        TerminalSize size;
    };
    // The larger terminal leaves room around the picture, so an error in its placing would show.
    // In the last case the 25 half-height rows fill the terminal, and without a note the
    // recolouring is allowed.
    const Case cases[] = {
        {"80x25", pc::StartMode::Text80x25, 0, {100, 30}},
        {"half a row scrolled", pc::StartMode::Text80x25, 8, {100, 30}},
        {"80x50 at half height, no room for its note", pc::StartMode::Text80x50, 0, {80, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        Screen screen = blank_screen(c.mode);
        // Colour 5 is the foreground of every fifth row, both in full blocks and in letters, and
        // the rows between do not use it. Row 25 is filled for the layout scrolled by half a row,
        // where its upper half comes into view.
        for (unsigned row = 0; row < 26; ++row) {
            for (unsigned column = 0; column < 80; ++column)
                screen.set_cell(row, column, static_cast<uint8_t>(column % 3 == 0 ? 0xDB : 'a' + row),
                                static_cast<uint8_t>(row % 5 == 0 ? 0x25 : 0x17));
        }
        screen.vga.crtc[pc::CRTC_PRESET_ROW_SCAN] = c.preset_row_scan;
        const pc::ScreenView before = pc::view_screen(screen.vga, screen.memory, 0);
        host::TerminalGrid grid;
        grid.reset(c.size);
        host::compose_terminal_screen(before, "", shapes_, grid);
        // The recolouring below works in place, so the old picture is copied here for the painters
        // to start from.
        const host::TerminalGrid before_grid = grid;

        screen.vga.dac[5] = pc::Rgb{0, 50, 0};
        const pc::ScreenView now = pc::view_screen(screen.vga, screen.memory, 0);
        pc::ScreenChanges changes;
        changes.compare(before, now);
        ASSERT_TRUE(changes.only_colours());
        // The mask has one bit for each colour, so 1 << 5 says that colour 5 changed and no other
        // did.
        EXPECT_EQ(changes.colours(), 1u << 5);
        host::RowSpan picture;
        host::RowSpan drawn;
        ASSERT_TRUE(host::recompose_terminal_colours(now, changes.colours(), shapes_, grid, picture, drawn));
        // Compared cell for cell with a picture composed from nothing, and not by looks, so a
        // different but equivalent block character would fail here.
        EXPECT_TRUE(test::same_grid(grid, compose(Screen{screen.vga, screen.memory, 0}, c.size)));

        // Painting only the rows drawn in sends what painting it all does.
        EXPECT_GT(drawn.count, 0u);
        for (const host::ColourDepth depth : {host::ColourDepth::TrueColour, host::ColourDepth::Palette256}) {
            host::TerminalPainter whole(depth);
            host::TerminalPainter rows(depth);
            std::string whole_out;
            std::string rows_out;
            // Both painters first draw the old picture and that output is thrown away. What is
            // compared is the second frame alone, sent once from the whole grid and once from the
            // drawn rows, and it must agree byte for byte.
            whole.paint(before_grid, whole_out);
            rows.paint(before_grid, rows_out);
            whole_out.clear();
            rows_out.clear();
            whole.paint(grid, whole_out);
            rows.paint_rows(grid, rows_out, drawn);
            EXPECT_FALSE(rows_out.empty());
            EXPECT_EQ(rows_out, whole_out);
        }
    }
}

// A false result tells the caller to compose the whole screen instead. The 80x25 case of the test
// above has the same text mode but no row for a note, and there the recolouring succeeds.
TEST_F(TerminalOutput, ANoteUnderThePictureIsComposedWholeAgainNotRecoloured)
{
    Screen screen = blank_screen(pc::StartMode::Text80x50);
    host::TerminalGrid grid;
    grid.reset({100, 30}); // 80x50 at half height, with a row for the note
    const pc::ScreenView view = pc::view_screen(screen.vga, screen.memory, 0);
    host::RowSpan picture;
    host::RowSpan drawn;
    EXPECT_FALSE(host::recompose_terminal_colours(view, 1u << 5, shapes_, grid, picture, drawn));
}

} // namespace

namespace {

// A terminal cannot load a font: each glyph of font RAM that is not the
// ROM's shows as the ROM character nearest it by its dots, or as the half
// blocks its halves' shades give where none is near; the second character
// map's glyphs too. The ROM's own glyphs are left as they are.
TEST_F(TerminalOutput, APagesOwnFontShowsAsTheNearestVgaCharactersOrItsHalfShades)
{
    struct Case {
        const char* what;
        unsigned height;
        uint8_t block;
        uint8_t character;
        // The glyph's dots from the top line down, one byte a line; there must be as many bytes as
        // the height says.
        std::vector<uint8_t> lines;
        char32_t shown;
    };
    const auto rom = [](const uint8_t* glyph, unsigned height) {
        return std::vector<uint8_t>(glyph, glyph + height);
    };
    std::vector<uint8_t> b_with_a_dot_off = rom(pc::font_8x16[0x42], 16);
    b_with_a_dot_off[3] ^= 0x01;
    // Five of eight dots are set in each line of the upper pattern and six of eight in the lower
    // one, while the other half stays empty. More than half of the dots in one half are lit, so
    // that half shows as solid.
    std::vector<uint8_t> noisy_top(16, 0);
    std::vector<uint8_t> noisy_bottom(16, 0);
    for (unsigned line = 0; line < 8; ++line) {
        noisy_top[line] = line % 2 == 0 ? 0xAB : 0xD5;
        noisy_bottom[line + 8] = line % 2 == 0 ? 0x7B : 0xDE;
    }
    const Case cases[] = {
        {"the ROM's glyph of B in the place of A", 16, 0, 'A', rom(pc::font_8x16[0x42], 16), U'B'},
        {"B with a dot off", 16, 0, 'A', b_with_a_dot_off, U'B'},
        {"dots near nothing, over the upper half", 16, 0, 'A', noisy_top, U'\u2580'},
        {"dots near nothing, over the lower half", 16, 0, 'A', noisy_bottom, U'\u2584'},
        {"the 8x14 ROM glyph of its own character", 14, 0, 'A', rom(pc::font_8x14[0x41], 14), U'A'},
        {"an 8x14 glyph of Z for A", 14, 0, 'A', rom(pc::font_8x14[0x5A], 14), U'Z'},
        {"the second map's glyph, through attribute bit 3", 16, 1, 'A', rom(pc::font_8x16[0x51], 16), U'Q'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc::Machine machine;
        // The table starts as a full copy of the ROM font, 256 * 16 = 4096 bytes or 256 * 14 =
        // 3584, and one glyph is then replaced. The letter M keeps its ROM dots and serves as the
        // control below.
        std::vector<uint8_t> glyphs(256u * c.height);
        for (unsigned code = 0; code < 256; ++code)
            std::copy_n(c.height == 14 ? pc::font_8x14[code] : pc::font_8x16[code], c.height,
                        &glyphs[code * c.height]);
        std::copy(c.lines.begin(), c.lines.end(), &glyphs[c.character * c.height]);
        machine.load({0x3000, 0}, glyphs.data(), glyphs.size());
        pc::Registers load;
        // BIOS video function 1110h loads a user font and sets the text mode up for its height. BH
        // holds the bytes in a glyph, BL the font block, CX the number of glyphs and ES the
        // segment of the table: height 16 and block 1 make BX 1001h.
        load.ax = 0x1110;
        load.bx = static_cast<uint16_t>(c.height << 8 | c.block);
        load.cx = 256;
        load.es = 0x3000;
        machine.bios_video(load);
        // Function 1103h chooses the blocks for the two character maps. With BL at 04h, cells with
        // attribute bit 3 set take their glyphs from block 1 and the others from block 0. Without
        // this call the glyph loaded into block 1 would not show.
        if (c.block == 1) {
            pc::Registers select;
            select.ax = 0x1103;
            select.bx = 0x04;
            machine.bios_video(select);
        }
        Screen screen{machine.vga(), machine.memory(), 0};
        // Attribute 0Fh has bit 3 set and so reaches the second map, while 07h stays with the
        // first.
        screen.set_cell(0, 0, c.character, c.block == 1 ? 0x0F : 0x07);
        screen.set_cell(0, 1, 'M', 0x07);
        // The 400 scan lines give 25 rows of 16-line characters or 28 of 14-line ones, so the
        // terminal is made as tall as the text and no row is halved.
        const host::TerminalGrid picture = compose(screen, {80, 400 / c.height});
        EXPECT_EQ(picture.at(0, 0).character, c.shown);
        EXPECT_EQ(picture.at(0, 1).character, U'M') << "a glyph left as the ROM's";
    }
}

} // namespace

// Screen output: retrace waits, copies, bars, text modes and clearing.
#include "sim_support.h"

#include "program/screen.h"

namespace {

using namespace cellview;

// The tests fill text memory with a marker, run one operation of the program, and then check both
// the cells it should change and those next to them, so that writing too little and writing too
// much both show.
class DisplayTest : public test::BoundPc {
  protected:
    // Fills text memory, all 32 KiB, with cells that no operation writes.
    void fill_text_memory(uint16_t cell = 0x4E23)
    {
        // A cell is stored low byte first: character 23h, then attribute 4Eh. Loading the bytes
        // directly adds nothing to the machine's trace, which the zero-width bar test needs when
        // it expects an empty trace.
        std::vector<uint8_t> bytes(pc::TEXT_MEMORY_BYTES);
        for (size_t i = 0; i < bytes.size(); i += 2) {
            bytes[i] = static_cast<uint8_t>(cell);
            bytes[i + 1] = static_cast<uint8_t>(cell >> 8);
        }
        machine().load({0xB800, 0}, bytes.data(), bytes.size());
    }
    // A source image at 3000:0000 whose cell (row, col) is row << 8 | col.
    FarPointer load_image(unsigned rows)
    {
        // Each cell names its own place, so a wrong source row or column shows in the value: row
        // 24, column 79 reads 184Fh.
        std::vector<uint8_t> bytes;
        for (unsigned r = 0; r < rows; ++r) {
            for (unsigned c = 0; c < 80; ++c) {
                bytes.push_back(static_cast<uint8_t>(c));
                bytes.push_back(static_cast<uint8_t>(r));
            }
        }
        machine().load({0x3000, 0}, bytes.data(), bytes.size());
        // The program's FarPointer takes the offset first, while the machine's address in the load
        // above takes the segment first. Swapping either would point somewhere else.
        return FarPointer{0, 0x3000};
    }
    unsigned cells_equal_to(uint16_t value, unsigned from_cell, unsigned count)
    {
        // Cells are counted in a line across row ends, so a range may start mid-row and run over
        // several rows. Each comparison adds 1 or 0.
        unsigned n = 0;
        for (unsigned i = from_cell; i < from_cell + count; ++i)
            n += machine().cell(i / 80, i % 80) == value;
        return n;
    }
    bool mode_was_set()
    {
        // Looks for BIOS video function 00h anywhere in the trace since the start. A font load is
        // a different function and does not count, which lets the tests tell the two ways of
        // changing rows apart.
        return test::first_index(machine().trace(),
                                 [](const pc::TraceEntry& e) { return test::is_bios_call(e, 0x00); }) >= 0;
    }
};

TEST_F(DisplayTest, RetraceWaitsReturnWhereTheyShould)
{
    // The steps below share one running clock, and each starts where the one before left it.
    // Moving or removing a call changes what the later ones meet.
    wait_retrace_start();
    EXPECT_EQ(machine().clock().line(), pc::RETRACE_START_LINE);
    const uint64_t frame = machine().frame();

    wait_retrace_start(); // called inside a retrace: waits for the next one
    EXPECT_EQ(machine().frame(), frame + 1);
    EXPECT_EQ(machine().clock().line(), pc::RETRACE_START_LINE);

    // This is where it differs from wait_retrace_start, which in the same position has just let a
    // whole frame pass.
    wait_in_retrace(); // already in one: returns at once
    EXPECT_EQ(machine().frame(), frame + 1);
    EXPECT_EQ(machine().clock().line(), pc::RETRACE_START_LINE);

    wait_retrace_end();
    EXPECT_EQ(machine().clock().line(), pc::RETRACE_END_LINE);
    wait_retrace_end(); // none in progress: returns at once
    EXPECT_EQ(machine().clock().line(), pc::RETRACE_END_LINE);

    // The retrace is over by now, so this call has to wait for the next one, a frame later.
    wait_in_retrace();
    EXPECT_EQ(machine().frame(), frame + 2);
    EXPECT_EQ(machine().clock().line(), pc::RETRACE_START_LINE);
}

TEST_F(DisplayTest, CopyRowsCopiesAtMost25RowsAndNeverThe26th)
{
    struct Case {
        uint8_t rows;
        unsigned copied_rows;
    };
    // The cases take in nothing at all, the last count below the limit's cap at 25, the first
    // above it, and the largest a byte can hold.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{19, 19}, Case{25, 25}, Case{26, 25}, Case{255, 25}}) {
        SCOPED_TRACE(int(c.rows));
        start();
        fill_text_memory();
        // Starting at row 2, a copy of 25 rows ends at source row 26, well within the 40 loaded.
        // Screen row r must hold source row r + 2, so cell (0, 7) reads 0207h.
        const FarPointer image = load_image(40);
        copy_rows(image_row(image, 2), c.rows);
        for (unsigned r = 0; r < c.copied_rows; ++r) {
            ASSERT_EQ(machine().cell(r, 7), (r + 2) << 8 | 7) << "row " << r;
        }
        // Everything from the end of the copy through the 26th row must still hold the marker: 560
        // cells after 19 rows, 80 after 25.
        EXPECT_EQ(cells_equal_to(0x4E23, c.copied_rows * 80, 26 * 80 - c.copied_rows * 80),
                  26 * 80 - c.copied_rows * 80);
    }
}

TEST_F(DisplayTest, ShowScreenWaitsForTheRetraceAndCopies2000Cells)
{
    fill_text_memory();
    // The image has a 26th row to offer, so a copy one row too long would overwrite the marker at
    // row 25 and be caught.
    show_screen(load_image(26));
    EXPECT_EQ(machine().cell(24, 79), 24 << 8 | 79);
    EXPECT_EQ(machine().cell(25, 0), 0x4E23);
    const auto copies = test::entries_of(machine().trace(), pc::TraceKind::CopyWords);
    ASSERT_EQ(copies.size(), 1u);
    // One copy must move the whole screen, 25 * 80 = 2000 words, beginning on the line where
    // retrace starts. Splitting it or starting it late fails here.
    EXPECT_EQ(copies[0].line, pc::RETRACE_START_LINE);
    EXPECT_EQ(copies[0].args[4], 2000);
}

TEST_F(DisplayTest, PaintBarWritesOnlyAttributeBytesAndNothingForWidthZeroOrLess)
{
    fill_text_memory();
    // Read as unsigned, -1 and -32768 would be huge widths. The empty trace shows that no write
    // was made, not merely that the cells look the same.
    for (int16_t width : {0, -1, -32768})
        paint_bar(10, 3, width, 0x50);
    EXPECT_TRUE(machine().trace().entries.empty());

    paint_bar(57, 2, 11, 0x50);
    // The character 23h stays and the attribute goes from 4Eh to 50h. The bar covers columns 57 to
    // 67, so 56 and 68 are its untouched neighbours.
    EXPECT_EQ(cells_equal_to(0x5023, 2 * 80 + 57, 11), 11u);
    EXPECT_EQ(machine().cell(2, 56), 0x4E23);
    EXPECT_EQ(machine().cell(2, 68), 0x4E23);
}

TEST_F(DisplayTest, TextMode25ReprogramsOnlyWhatIsNotAlready80x25)
{
    struct Case {
        const char* name;
        pc::Adapter adapter;
        pc::StartMode mode;
        bool sets_mode;
    };
    const Case cases[] = {
        {"VGA 80x25", pc::Adapter::Vga, pc::StartMode::Text80x25, false},
        {"VGA 80x43", pc::Adapter::Vga, pc::StartMode::Text80x43, true},
        {"VGA 80x50", pc::Adapter::Vga, pc::StartMode::Text80x50, true},
        {"EGA 80x25", pc::Adapter::Ega, pc::StartMode::Text80x25, false},
        {"EGA 80x43", pc::Adapter::Ega, pc::StartMode::Text80x43, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc::MachineConfig config;
        config.adapter = c.adapter;
        config.start_mode = c.mode;
        // 4000 cells are enough for the largest start here, 80x50. The attribute 1Fh is the colour
        // that clear_screen must still know after a mode set has blanked the screen to 0720h.
        config.start_screen.assign(4000, 0x1F41); // what the DOS session left
        start(config);
        // Bit 0 turns cursor emulation off. It must be set before the switch, or the check below
        // could not tell a cleared bit from one that was never set.
        const uint8_t control_bit_set = 0x61;
        machine().load({0x40, pc::BDA_VIDEO_CONTROL}, &control_bit_set, 1);
        const pc::Rgb colour5 = machine().vga().palette_colour(5);

        set_text_mode_25();
        // A screen already at 80x25 must keep its contents and colours, so the mode set, which
        // resets both, is expected only from the 43-row and 50-row starts.
        EXPECT_EQ(mode_was_set(), c.sets_mode);
        EXPECT_EQ(machine().vga().text_rows(), 25u);
        EXPECT_EQ(machine().memory().bios_data(pc::BDA_VIDEO_MODE), 3);
        if (c.sets_mode) {
            EXPECT_EQ(machine().cell(0, 0), 0x0720);
            const bool emulation_bit = machine().memory().bios_data(pc::BDA_VIDEO_CONTROL) & 1;
            EXPECT_EQ(emulation_bit, c.adapter == pc::Adapter::Vga) << "cleared only where no VGA answers";
        } else {
            EXPECT_EQ(machine().cell(10, 10), 0x1F41) << "screen untouched";
            EXPECT_EQ(machine().vga().palette_colour(5), colour5);
        }
        // And the clear covers 80x25, whatever the start, in the colour that
        // was under the DOS cursor.
        fill_text_memory();
        clear_screen();
        // The attribute comes from the start of the run: by now memory holds the marker's 4Eh, yet
        // the cleared cells must read 1Fh with a space.
        EXPECT_EQ(cells_equal_to(0x1F20, 0, 2000), 2000u);
        EXPECT_EQ(machine().cell(25, 0), 0x4E23);
    }
}

TEST_F(DisplayTest, TextMode50Gives50RowsOnVgaAnd43OnEgaAndNothingElsewhere)
{
    struct Case {
        const char* name;
        pc::Adapter adapter;
        unsigned rows;
        bool emulation_off;
    };
    // On EGA the switch leaves cursor emulation off; set_text_mode_25 turns it on again when it
    // leaves the 43-row screen. CGA keeps its 25 rows and its bit as they were.
    const Case cases[] = {{"VGA", pc::Adapter::Vga, 50, false},
                          {"EGA", pc::Adapter::Ega, 43, true},
                          {"CGA", pc::Adapter::Cga, 25, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc::MachineConfig config;
        config.adapter = c.adapter;
        config.cursor_attribute = 0x17;
        start(config);
        set_text_mode_50();
        // The extra rows must come without a mode set.
        EXPECT_FALSE(mode_was_set());
        EXPECT_EQ(machine().vga().text_rows(), c.rows);
        EXPECT_EQ((machine().memory().bios_data(pc::BDA_VIDEO_CONTROL) & 1) != 0, c.emulation_off);

        fill_text_memory();
        clear_screen();
        // The clear has to follow the rows now on screen: 4000 cells on VGA, 3440 on EGA and 2000
        // on CGA. A fixed 25 rows would leave old text below.
        EXPECT_EQ(cells_equal_to(0x1720, 0, c.rows * 80), c.rows * 80);
        EXPECT_EQ(machine().cell(c.rows, 0), 0x4E23) << "the row below the screen keeps its cells";
    }
}

TEST_F(DisplayTest, ClearScreenUsesTheStartupColourWithoutBlinkAndHomesTheCursor)
{
    pc::MachineConfig config;
    // Starts the cursor away from the corner, at cell 12 * 80 + 40 = 1000, so that the zeros
    // checked below show it was moved.
    config.cursor_row = 12;
    config.cursor_column = 40;
    config.cursor_attribute = 0xCE; // blinking yellow on red
    start(config);
    clear_screen();
    // Bit 7 is dropped from the colour found under the cursor: CEh becomes 4Eh. Kept, it would
    // make the whole cleared screen blink or change its background.
    EXPECT_EQ(startup_attribute, 0x4E);
    EXPECT_EQ(cells_equal_to(0x4E20, 0, 2000), 2000u);
    // The position is held twice, in the BIOS data area and in the CRTC, and both must be home.
    EXPECT_EQ(machine().memory().bios_data16(pc::BDA_CURSOR_POSITIONS), 0);
    EXPECT_EQ(machine().vga().cursor_location(), 0);
}

TEST_F(DisplayTest, ClearScreenCoversTheManyRowScreenTheProgramStartedOn)
{
    pc::MachineConfig config;
    config.start_mode = pc::StartMode::Text80x43;
    start(config);
    fill_text_memory();
    // No text mode is set first, so the clear must take the 43 rows from the screen it finds. Row
    // 43, the first below it, keeps the marker.
    clear_screen();
    EXPECT_EQ(cells_equal_to(0x0720, 0, 43 * 80), 43u * 80);
    EXPECT_EQ(machine().cell(43, 0), 0x4E23);
}

TEST_F(DisplayTest, CursorShapeSevenZeroHidesTheCursor)
{
    set_cursor_shape(CURSOR_HIDDEN_START, CURSOR_HIDDEN_END);
    // A cursor whose start line lies after its end line is not drawn. The mask keeps the five bits
    // of the start register that hold the line number.
    EXPECT_GT(machine().vga().crtc[pc::CRTC_CURSOR_START] & 0x1F, machine().vga().crtc[pc::CRTC_CURSOR_END]);
    set_cursor_shape(CURSOR_NORMAL_START, CURSOR_NORMAL_END);
    EXPECT_EQ(machine().vga().crtc[pc::CRTC_CURSOR_START], 0x0D);
    EXPECT_EQ(machine().vga().crtc[pc::CRTC_CURSOR_END], 0x0E);
}

} // namespace

#include "pc/bios_video.h"

#include "pc/facts.h"
#include "pc/vga_fonts.h"

#include <algorithm>
#include <vector>

namespace pc {

namespace {

constexpr uint16_t BLANK_CELL = 0x0720;
constexpr uint16_t PAGE_SIZE_80X25 = 0x1000;

// The underline cursor of a mode set, as CGA-style lines of an 8-line cell.
constexpr uint8_t MODE_SET_CURSOR_START = 0x06;
constexpr uint8_t MODE_SET_CURSOR_END = 0x07;

// What the EGA information call returns in BH, BL and CX: a colour
// display, 256 KiB, switch setting 9.
constexpr uint8_t EGA_INFORMATION_COLOUR = 0x00;
constexpr uint8_t EGA_INFORMATION_256_KIB = 0x03;
constexpr uint16_t EGA_INFORMATION_SWITCHES = 0x0009;
// What the display combination call returns in BX: a VGA with a colour
// display, no second display.
constexpr uint16_t DISPLAY_COMBINATION_VGA_COLOUR = 0x0008;

// Mode 3 on a VGA: 720x400, 9-dot cells 16 lines high, cursor lines 13-14.
constexpr std::array<uint8_t, CRTC_REGISTER_COUNT> VGA_MODE_3_CRTC = {
    0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
    0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};

// Mode 3's sequencer (9-dot characters, planes 0 and 1, map select 0,
// odd/even), graphics controller (odd/even reads, B800h) and
// miscellaneous output (the 28 MHz clock, colour ports).
constexpr std::array<uint8_t, SEQUENCER_REGISTER_COUNT> MODE_3_SEQUENCER = {0x03, 0x00, 0x03, 0x00, 0x02};
constexpr std::array<uint8_t, GRAPHICS_REGISTER_COUNT> MODE_3_GRAPHICS = {0x00, 0x00, 0x00, 0x00, 0x00,
                                                                          0x10, 0x0E, 0x00, 0xFF};
constexpr uint8_t MODE_3_MISC_OUTPUT = 0x67;

constexpr uint8_t CHARACTER_MAP_SELECT_BITS = 0x3F;

// The sixteen text colours through DAC registers 0-5, 14h, 7 and 38h-3Fh;
// 14h gives brown rather than dark yellow.
constexpr std::array<uint8_t, ATTRIBUTE_REGISTER_COUNT> MODE_3_ATTRIBUTES = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
    0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00};

// The BIOS's 64-colour text palette: bits 0-2 are blue, green and red at
// two thirds, bits 3-5 add one third of each. Repeated over all 256
// registers.
Rgb default_dac_colour(unsigned index)
{
    const auto level = [index](unsigned strong_bit, unsigned weak_bit) {
        return static_cast<uint8_t>(((index >> strong_bit) & 1u) * 42 + ((index >> weak_bit) & 1u) * 21);
    };
    return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

uint8_t text_rows(Adapter adapter, const Memory& memory)
{
    if (adapter == Adapter::Cga) return 25;
    return static_cast<uint8_t>(memory.bios_data(BDA_ROWS_MINUS_ONE) + 1);
}

// What every 80x25 text mode set writes to the BIOS data area: the mode,
// the page layout, the cursors at the top left, the CRT controller's ports.
void set_text_mode_data(uint8_t mode, uint16_t crtc_base, Memory& memory)
{
    memory.set_bios_data(BDA_VIDEO_MODE, mode);
    memory.set_bios_data16(BDA_COLUMNS, TEXT_COLUMNS);
    memory.set_bios_data16(BDA_PAGE_SIZE, PAGE_SIZE_80X25);
    memory.set_bios_data16(BDA_PAGE_START, 0);
    for (uint16_t page = 0; page < 8; ++page)
        memory.set_bios_data16(BDA_CURSOR_POSITIONS + page * 2, 0);
    memory.set_bios_data(BDA_ACTIVE_PAGE, 0);
    memory.set_bios_data16(BDA_CRTC_BASE, crtc_base);
}

} // namespace

Rgb default_text_colour(uint8_t colour)
{
    return default_dac_colour(MODE_3_ATTRIBUTES[colour & 0x0F] % 64u);
}

// A monochrome adapter has mode 7 alone, whatever was asked for, and no VGA.
void BiosVideo::set_monochrome_mode(Memory& memory)
{
    set_text_mode_data(VIDEO_MODE_MONOCHROME_TEXT_80, MDA_CRTC_INDEX, memory);
}

void BiosVideo::set_mode(uint8_t mode, Memory& memory, Vga& vga)
{
    if (adapter == Adapter::Monochrome) {
        set_monochrome_mode(memory);
        return;
    }
    const bool keep_memory = (mode & VIDEO_MODE_KEEP_MEMORY) != 0;
    vga.crtc = VGA_MODE_3_CRTC;
    uint8_t character_height = 16;
    if (adapter == Adapter::Ega) {
        // 640x350: 14-line cells, vertical display end 349.
        character_height = 14;
        vga.crtc[CRTC_MAXIMUM_SCAN_LINE] = 0x4D;
        vga.crtc[CRTC_VERTICAL_DISPLAY_END] = 0x5D;
        vga.crtc[CRTC_CURSOR_START] = 0x0B;
        vga.crtc[CRTC_CURSOR_END] = 0x0C;
    } else if (adapter == Adapter::Cga) {
        // 640x200: 8-line cells, vertical display end 199.
        character_height = 8;
        vga.crtc[CRTC_MAXIMUM_SCAN_LINE] = 0x47;
        vga.crtc[CRTC_OVERFLOW] = 0x1D;
        vga.crtc[CRTC_VERTICAL_DISPLAY_END] = 0xC7;
        vga.crtc[CRTC_CURSOR_START] = MODE_SET_CURSOR_START;
        vga.crtc[CRTC_CURSOR_END] = MODE_SET_CURSOR_END;
    }
    vga.sequencer = MODE_3_SEQUENCER;
    vga.graphics = MODE_3_GRAPHICS;
    vga.misc_output = MODE_3_MISC_OUTPUT;
    // Block 0 gets the 16-line font, whose first lines an EGA's 14-line
    // cells show.
    load_font(&font_8x16[0][0], FONT_GLYPHS, 0, FONT_8X16_LINES, 0, false, memory, vga);
    vga.attribute = MODE_3_ATTRIBUTES;
    vga.attribute_takes_value = false;
    vga.display_enabled = true;
    for (unsigned i = 0; i < vga.dac.size(); ++i)
        vga.dac[i] = default_dac_colour(i % 64);

    if (!keep_memory) {
        uint8_t* text = memory.text_memory();
        for (uint32_t i = 0; i < TEXT_MEMORY_BYTES; i += 2) {
            text[i] = static_cast<uint8_t>(BLANK_CELL);
            text[i + 1] = static_cast<uint8_t>(BLANK_CELL >> 8);
        }
    }

    set_text_mode_data(static_cast<uint8_t>(mode & ~VIDEO_MODE_KEEP_MEMORY), VGA_CRTC_INDEX, memory);
    memory.set_bios_data(BDA_CURSOR_END, MODE_SET_CURSOR_END);
    memory.set_bios_data(BDA_CURSOR_START, MODE_SET_CURSOR_START);
    if (adapter != Adapter::Cga) {
        memory.set_bios_data(BDA_ROWS_MINUS_ONE, 24);
        memory.set_bios_data16(BDA_CHARACTER_HEIGHT, character_height);
        const uint8_t control = memory.bios_data(BDA_VIDEO_CONTROL);
        memory.set_bios_data(BDA_VIDEO_CONTROL,
                             static_cast<uint8_t>(keep_memory ? control | VIDEO_CONTROL_KEEP_MEMORY
                                                              : control & ~VIDEO_CONTROL_KEEP_MEMORY));
    }
}

// Block 0 gets the 8x8 font, 8-line cells and as many rows as the mode's
// scan lines hold: 50 of 400, 43 of 350.
void BiosVideo::load_8x8_font(Memory& memory, Vga& vga)
{
    if (adapter == Adapter::Cga) return;
    load_font(&font_8x8[0][0], FONT_GLYPHS, 0, FONT_8X8_LINES, 0, true, memory, vga);
}

void BiosVideo::load_font(const uint8_t* glyphs, unsigned count, unsigned first, unsigned height,
                          unsigned block, bool set_height, Memory& memory, Vga& vga)
{
    const uint32_t base = Vga::font_block_offset(block % FONT_BLOCKS);
    for (unsigned glyph = 0; glyph < count && first + glyph < FONT_BLOCK_GLYPHS; ++glyph) {
        for (unsigned line = 0; line < height && line < FONT_SLOT_LINES; ++line)
            vga.write_font(base + (first + glyph) * FONT_SLOT_LINES + line, glyphs[glyph * height + line]);
    }
    if (set_height) set_cell_height(height, memory, vga);
}

// The CRTC and the BIOS data area are set for as many rows of `height`
// lines as the mode's scan lines hold (400, or 350 where the mode has
// them; a shorter picture left by an earlier load counts as its mode's).
// The load also programs the cursor, as the IBM BIOS does for its AL = 1xh
// loads: start line bytes per character - 2, end line 0. With 8 lines that
// is start 6 after end 0, which a VGA shows as no cursor at all until the
// program sets a shape of its own. Only the CRTC's cursor registers are
// written: the BIOS data area keeps the shape of the last shape call.
void BiosVideo::set_cell_height(unsigned height, Memory& memory, Vga& vga)
{
    if (height == 0 || height > FONT_SLOT_LINES) return;
    const unsigned shown = vga.displayed_scan_lines();
    const unsigned mode_lines = shown > 350 ? 400 : shown > 200 ? 350 : shown;
    const unsigned rows = mode_lines / height;
    const unsigned end = rows * height - 1;
    vga.crtc[CRTC_MAXIMUM_SCAN_LINE] =
        static_cast<uint8_t>((vga.crtc[CRTC_MAXIMUM_SCAN_LINE] & 0xE0) | (height - 1));
    vga.crtc[CRTC_VERTICAL_DISPLAY_END] = static_cast<uint8_t>(end);
    vga.crtc[CRTC_OVERFLOW] = static_cast<uint8_t>((vga.crtc[CRTC_OVERFLOW] & ~0x42u) |
                                                   ((end >> 8) & 1u) << 1 | ((end >> 9) & 1u) << 6);
    vga.crtc[CRTC_CURSOR_START] = static_cast<uint8_t>(height - 2);
    vga.crtc[CRTC_CURSOR_END] = 0;
    vga.crtc[CRTC_UNDERLINE_LOCATION] = static_cast<uint8_t>(height - 1);
    memory.set_bios_data(BDA_ROWS_MINUS_ONE, static_cast<uint8_t>(rows - 1));
    memory.set_bios_data16(BDA_CHARACTER_HEIGHT, static_cast<uint16_t>(height));
    memory.set_bios_data16(BDA_PAGE_SIZE, static_cast<uint16_t>(rows * TEXT_COLUMNS * 2));
}

// AH = 11h on an EGA or a VGA. A user font is read from ES:BP.
void BiosVideo::character_generator(const Registers& in, Memory& memory, Vga& vga)
{
    const uint8_t function = in.al();
    if (function == CHARACTER_GENERATOR_SET_BLOCK_SPECIFIER) {
        vga.sequencer[SEQ_CHARACTER_MAP_SELECT] = in.bl() & CHARACTER_MAP_SELECT_BITS;
        return;
    }
    const bool set_height = (function & CHARACTER_GENERATOR_SETS_HEIGHT) != 0;
    const unsigned block = in.bl() & (FONT_BLOCKS - 1);
    switch (function & ~CHARACTER_GENERATOR_SETS_HEIGHT) {
    case CHARACTER_GENERATOR_USER_FONT: {
        const unsigned height = in.bh();
        if (height == 0 || height > FONT_SLOT_LINES) return;
        std::vector<uint8_t> glyphs(size_t{in.cx} * height);
        for (size_t i = 0; i < glyphs.size(); ++i)
            glyphs[i] = memory.read8(linear(in.es, static_cast<uint16_t>(in.bp + i)));
        load_font(glyphs.data(), in.cx, in.dx, height, block, set_height, memory, vga);
        break;
    }
    case CHARACTER_GENERATOR_ROM_8X14:
        load_font(&font_8x14[0][0], FONT_GLYPHS, 0, FONT_8X14_LINES, block, set_height, memory, vga);
        break;
    case CHARACTER_GENERATOR_ROM_8X8:
        load_font(&font_8x8[0][0], FONT_GLYPHS, 0, FONT_8X8_LINES, block, set_height, memory, vga);
        break;
    case CHARACTER_GENERATOR_ROM_8X16:
        load_font(&font_8x16[0][0], FONT_GLYPHS, 0, FONT_8X16_LINES, block, set_height, memory, vga);
        break;
    default:
        break;
    }
}

// With emulation on, CGA-style shapes for an 8-line cell are scaled to the
// cell height; the underline 6-7 lands on the two lines above the bottom.
void BiosVideo::set_cursor_shape(uint8_t start, uint8_t end, Memory& memory, Vga& vga)
{
    memory.set_bios_data(BDA_CURSOR_END, end);
    memory.set_bios_data(BDA_CURSOR_START, start);
    uint8_t first = start & 0x1F;
    uint8_t last = end & 0x1F;
    const uint8_t height = vga.character_height();
    const bool emulate = adapter != Adapter::Cga &&
                         (memory.bios_data(BDA_VIDEO_CONTROL) & VIDEO_CONTROL_CURSOR_EMULATION_OFF) == 0 &&
                         height > 8 && (start & CRTC_CURSOR_DISABLE) == 0 && first < 8 && last < 8;
    if (emulate) {
        if (last == first + 1) {
            first = static_cast<uint8_t>(height - 3);
            last = static_cast<uint8_t>(height - 2);
        } else {
            first = static_cast<uint8_t>(first * height / 8);
            last = static_cast<uint8_t>(last * height / 8);
        }
    }
    vga.crtc[CRTC_CURSOR_START] = static_cast<uint8_t>((start & 0x60) | first);
    vga.crtc[CRTC_CURSOR_END] = last;
}

void BiosVideo::set_cursor_position(uint8_t page, uint8_t row, uint8_t column, Memory& memory, Vga& vga)
{
    page &= 7;
    memory.set_bios_data(static_cast<uint16_t>(BDA_CURSOR_POSITIONS + page * 2), column);
    memory.set_bios_data(static_cast<uint16_t>(BDA_CURSOR_POSITIONS + page * 2 + 1), row);
    if (page != memory.bios_data(BDA_ACTIVE_PAGE)) return;
    const uint16_t location = static_cast<uint16_t>(memory.bios_data16(BDA_PAGE_START) / 2 +
                                                    row * memory.bios_data16(BDA_COLUMNS) + column);
    vga.crtc[CRTC_CURSOR_LOCATION_HIGH] = static_cast<uint8_t>(location >> 8);
    vga.crtc[CRTC_CURSOR_LOCATION_LOW] = static_cast<uint8_t>(location);
}

// The window is clipped to the screen; a line count of 0, or one at least as
// large as the window, blanks it all.
void BiosVideo::scroll_up(const Registers& in, Memory& memory)
{
    const unsigned columns = memory.bios_data16(BDA_COLUMNS);
    const unsigned rows = text_rows(adapter, memory);
    const unsigned top = in.ch(), left = in.cl();
    const unsigned bottom = std::min<unsigned>(in.dh(), rows - 1);
    const unsigned right = std::min<unsigned>(in.dl(), columns - 1);
    if (top > bottom || left > right) return;
    const unsigned height = bottom - top + 1;
    const unsigned lines = in.al() == 0 || in.al() >= height ? height : in.al();
    const uint32_t base = linear(TEXT_SEGMENT, memory.bios_data16(BDA_PAGE_START));
    const auto cell = [&](unsigned row, unsigned column) { return base + (row * columns + column) * 2; };
    for (unsigned row = top; row + lines <= bottom; ++row) {
        for (unsigned column = left; column <= right; ++column) {
            memory.write16(cell(row, column), memory.read16(cell(row + lines, column)));
        }
    }
    const uint16_t blank = static_cast<uint16_t>(in.bh() << 8 | ' ');
    for (unsigned row = bottom + 1 - lines; row <= bottom; ++row) {
        for (unsigned column = left; column <= right; ++column)
            memory.write16(cell(row, column), blank);
    }
}

Registers BiosVideo::call(Registers in, Memory& memory, Vga& vga)
{
    Registers out = in;
    const bool ega_or_vga = adapter != Adapter::Cga;
    switch (in.ah()) {
    case VIDEO_SET_MODE:
        set_mode(in.al(), memory, vga);
        break;
    case VIDEO_SET_CURSOR_SHAPE:
        set_cursor_shape(in.ch(), in.cl(), memory, vga);
        break;
    case VIDEO_SET_CURSOR_POSITION:
        set_cursor_position(in.bh(), in.dh(), in.dl(), memory, vga);
        break;
    case VIDEO_SCROLL_UP:
        scroll_up(in, memory);
        break;
    case VIDEO_READ_CHARACTER: { // and its attribute, at the cursor
        const uint8_t page = in.bh() & 7;
        const uint8_t column = memory.bios_data(static_cast<uint16_t>(BDA_CURSOR_POSITIONS + page * 2));
        const uint8_t row = memory.bios_data(static_cast<uint16_t>(BDA_CURSOR_POSITIONS + page * 2 + 1));
        const uint32_t address =
            linear(TEXT_SEGMENT, static_cast<uint16_t>(page * memory.bios_data16(BDA_PAGE_SIZE) +
                                                       (row * memory.bios_data16(BDA_COLUMNS) + column) * 2));
        out.ax = memory.read16(address);
        break;
    }
    case VIDEO_GET_MODE:
        out.set_al(static_cast<uint8_t>(memory.bios_data(BDA_VIDEO_MODE) |
                                        (memory.bios_data(BDA_VIDEO_CONTROL) & VIDEO_CONTROL_KEEP_MEMORY)));
        out.set_ah(memory.bios_data(BDA_COLUMNS));
        out.set_bh(memory.bios_data(BDA_ACTIVE_PAGE));
        break;
    case VIDEO_PALETTE:
        if (in.al() == PALETTE_SELECT_BLINK && ega_or_vga) {
            vga.attribute[ATTR_MODE_CONTROL] =
                static_cast<uint8_t>(in.bl() != 0 ? vga.attribute[ATTR_MODE_CONTROL] | ATTR_MODE_BLINK
                                                  : vga.attribute[ATTR_MODE_CONTROL] & ~ATTR_MODE_BLINK);
        }
        break;
    case VIDEO_CHARACTER_GENERATOR:
        if (ega_or_vga) character_generator(in, memory, vga);
        break;
    case VIDEO_ALTERNATE_SELECT:
        if (!ega_or_vga) break;
        if (in.bl() == ALTERNATE_SELECT_EGA_INFORMATION) {
            out.set_bh(EGA_INFORMATION_COLOUR);
            out.set_bl(EGA_INFORMATION_256_KIB);
            out.cx = EGA_INFORMATION_SWITCHES;
        } else if (in.bl() == ALTERNATE_SELECT_PRINT_SCREEN) {
            alternate_print_screen = true;
            memory.write16(linear(0, PRINT_SCREEN_VECTOR * 4), BIOS_ALTERNATE_PRINT_SCREEN_OFFSET);
            memory.write16(linear(0, PRINT_SCREEN_VECTOR * 4 + 2), BIOS_SEGMENT);
        }
        break;
    case VIDEO_DISPLAY_COMBINATION:
        if (in.al() == DISPLAY_COMBINATION_READ && adapter == Adapter::Vga) {
            out.set_al(DISPLAY_COMBINATION_SUPPORTED);
            out.bx = DISPLAY_COMBINATION_VGA_COLOUR;
        }
        break;
    default:
        break;
    }
    return out;
}

} // namespace pc

#include "pc/bios_video.h"

#include <algorithm>

namespace pc {

namespace {

constexpr uint8_t MODE_KEEP_MEMORY = 0x80;
constexpr uint16_t COLOR_CRTC_BASE = 0x3D4;
constexpr uint16_t BLANK_CELL = 0x0720;
constexpr uint16_t PAGE_SIZE_80X25 = 0x1000;
constexpr uint8_t COLUMNS = 80;
constexpr uint8_t VIDEO_CONTROL_CURSOR_EMULATION_OFF = 0x01;
constexpr uint8_t VIDEO_CONTROL_KEEP_MEMORY = 0x80;
constexpr uint8_t CHARACTER_HEIGHT_8X8 = 8;

// Mode 3 on a VGA: 720x400, 9-dot cells 16 lines high, cursor lines 13-14.
constexpr std::array<uint8_t, CRTC_REGISTER_COUNT> VGA_MODE_3_CRTC = {
    0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
    0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};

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

} // namespace

void BiosVideo::set_mode(uint8_t mode, Memory& memory, Vga& vga)
{
    const bool keep_memory = (mode & MODE_KEEP_MEMORY) != 0;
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
        vga.crtc[CRTC_CURSOR_START] = 0x06;
        vga.crtc[CRTC_CURSOR_END] = 0x07;
    }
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

    memory.set_bios_data(BDA_VIDEO_MODE, static_cast<uint8_t>(mode & ~MODE_KEEP_MEMORY));
    memory.set_bios_data16(BDA_COLUMNS, COLUMNS);
    memory.set_bios_data16(BDA_PAGE_SIZE, PAGE_SIZE_80X25);
    memory.set_bios_data16(BDA_PAGE_START, 0);
    for (uint16_t page = 0; page < 8; ++page)
        memory.set_bios_data16(BDA_CURSOR_POSITIONS + page * 2, 0);
    memory.set_bios_data(BDA_CURSOR_END, 0x07);
    memory.set_bios_data(BDA_CURSOR_START, 0x06);
    memory.set_bios_data(BDA_ACTIVE_PAGE, 0);
    memory.set_bios_data16(BDA_CRTC_BASE, COLOR_CRTC_BASE);
    if (adapter != Adapter::Cga) {
        memory.set_bios_data(BDA_ROWS_MINUS_ONE, 24);
        memory.set_bios_data16(BDA_CHARACTER_HEIGHT, character_height);
        const uint8_t control = memory.bios_data(BDA_VIDEO_CONTROL);
        memory.set_bios_data(BDA_VIDEO_CONTROL,
                             static_cast<uint8_t>(keep_memory ? control | VIDEO_CONTROL_KEEP_MEMORY
                                                              : control & ~VIDEO_CONTROL_KEEP_MEMORY));
    }
}

// Block 0 gets the 8x8 font; the CRTC and the BIOS data area are set for as
// many 8-line rows as the displayed scan lines hold: 50 of 400, 43 of 350.
void BiosVideo::load_8x8_font(Memory& memory, Vga& vga)
{
    if (adapter == Adapter::Cga) return;
    const unsigned rows = vga.displayed_scan_lines() / CHARACTER_HEIGHT_8X8;
    const unsigned end = rows * CHARACTER_HEIGHT_8X8 - 1;
    vga.crtc[CRTC_MAXIMUM_SCAN_LINE] =
        static_cast<uint8_t>((vga.crtc[CRTC_MAXIMUM_SCAN_LINE] & 0xE0) | (CHARACTER_HEIGHT_8X8 - 1));
    vga.crtc[CRTC_VERTICAL_DISPLAY_END] = static_cast<uint8_t>(end);
    vga.crtc[CRTC_CURSOR_START] = 0x06;
    vga.crtc[CRTC_CURSOR_END] = 0x07;
    vga.crtc[0x14] = 0x07; // underline location
    memory.set_bios_data(BDA_ROWS_MINUS_ONE, static_cast<uint8_t>(rows - 1));
    memory.set_bios_data16(BDA_CHARACTER_HEIGHT, CHARACTER_HEIGHT_8X8);
    memory.set_bios_data16(BDA_PAGE_SIZE, static_cast<uint16_t>(rows * COLUMNS * 2));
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
    const uint32_t base = linear(TEXT_MEMORY_SEGMENT, memory.bios_data16(BDA_PAGE_START));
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
    case 0x00: // SET VIDEO MODE
        set_mode(in.al(), memory, vga);
        break;
    case 0x01: // SET CURSOR SHAPE
        set_cursor_shape(in.ch(), in.cl(), memory, vga);
        break;
    case 0x02: // SET CURSOR POSITION
        set_cursor_position(in.bh(), in.dh(), in.dl(), memory, vga);
        break;
    case 0x06: // SCROLL WINDOW UP
        scroll_up(in, memory);
        break;
    case 0x08: { // READ CHARACTER AND ATTRIBUTE AT CURSOR
        const uint8_t page = in.bh() & 7;
        const uint8_t column = memory.bios_data(static_cast<uint16_t>(BDA_CURSOR_POSITIONS + page * 2));
        const uint8_t row = memory.bios_data(static_cast<uint16_t>(BDA_CURSOR_POSITIONS + page * 2 + 1));
        const uint32_t address = linear(
            TEXT_MEMORY_SEGMENT, static_cast<uint16_t>(page * memory.bios_data16(BDA_PAGE_SIZE) +
                                                       (row * memory.bios_data16(BDA_COLUMNS) + column) * 2));
        out.ax = memory.read16(address);
        break;
    }
    case 0x0F: // GET VIDEO MODE
        out.set_al(static_cast<uint8_t>(memory.bios_data(BDA_VIDEO_MODE) |
                                        (memory.bios_data(BDA_VIDEO_CONTROL) & VIDEO_CONTROL_KEEP_MEMORY)));
        out.set_ah(memory.bios_data(BDA_COLUMNS));
        out.set_bh(memory.bios_data(BDA_ACTIVE_PAGE));
        break;
    case 0x10: // PALETTE: AL=03h selects blink (BL=1) or bright backgrounds (BL=0)
        if (in.al() == 0x03 && ega_or_vga) {
            vga.attribute[ATTR_MODE_CONTROL] =
                static_cast<uint8_t>(in.bl() != 0 ? vga.attribute[ATTR_MODE_CONTROL] | ATTR_MODE_BLINK
                                                  : vga.attribute[ATTR_MODE_CONTROL] & ~ATTR_MODE_BLINK);
        }
        break;
    case 0x11: // CHARACTER GENERATOR
        if (in.al() == 0x12 && ega_or_vga) load_8x8_font(memory, vga);
        break;
    case 0x12: // ALTERNATE SELECT
        if (!ega_or_vga) break;
        if (in.bl() == 0x10) { // EGA INFORMATION: colour, 256 KiB, switches 9
            out.set_bh(0x00);
            out.set_bl(0x03);
            out.cx = 0x0009;
        } else if (in.bl() == 0x20) { // ALTERNATE PRINT SCREEN
            alternate_print_screen = true;
            memory.write16(linear(0, 5 * 4), ALTERNATE_PRINT_SCREEN_OFFSET);
            memory.write16(linear(0, 5 * 4 + 2), 0xF000);
        }
        break;
    case 0x1A: // DISPLAY COMBINATION
        if (in.al() == 0x00 && adapter == Adapter::Vga) {
            out.set_al(0x1A);
            out.bx = 0x0008; // VGA with colour display, no second display
        }
        break;
    default:
        break;
    }
    return out;
}

} // namespace pc

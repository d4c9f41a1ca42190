// Reading PC Screen Font files: both versions, and files that are not fonts
// or are cut short.
#include "psf_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Appends the value low byte first, the order PSF2 header fields use: 0x00000100 becomes 00 01 00
// 00.
void append32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Glyph n's line l is n + l, so a misplaced glyph or line shows.
void append_glyphs(std::vector<uint8_t>& bytes, unsigned count, unsigned bytes_per_glyph)
{
    for (unsigned glyph = 0; glyph < count; ++glyph) {
        for (unsigned line = 0; line < bytes_per_glyph; ++line)
            bytes.push_back(static_cast<uint8_t>(glyph + line));
    }
}

std::vector<uint8_t> psf1(uint8_t mode, uint8_t height)
{
    std::vector<uint8_t> bytes = {0x36, 0x04, mode, height};
    // Bit 0 of the mode alone decides the count, so 0x02 gives 256 glyphs and 0x01 gives 512.
    append_glyphs(bytes, mode & 1 ? 512 : 256, height);
    return bytes;
}

// Sizes are written as given, without checking that they agree, so that a test can build a header
// that contradicts itself.
std::vector<uint8_t> psf2(uint32_t header_size, uint32_t count, uint32_t bytes_per_glyph, uint32_t height,
                          uint32_t width)
{
    std::vector<uint8_t> bytes = {0x72, 0xB5, 0x4A, 0x86};
    append32(bytes, 0);
    append32(bytes, header_size);
    append32(bytes, 0);
    append32(bytes, count);
    append32(bytes, bytes_per_glyph);
    append32(bytes, height);
    append32(bytes, width);
    // The magic and seven fields take 32 bytes. A larger header size pads with zeros up to the
    // glyphs; a smaller one cuts off the last fields.
    bytes.resize(header_size, 0);
    append_glyphs(bytes, count, bytes_per_glyph);
    return bytes;
}

TEST(PsfFont, a_version_1_font_gives_its_256_or_512_glyphs_of_8_dots)
{
    const font2cpp::PsfResult result = font2cpp::parse_psf(psf1(0x02, 16), "a.psf");
    // Stops here on a failed parse, before the glyph checks below read the font.
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.font.width, 8u);
    EXPECT_EQ(result.font.height, 16u);
    EXPECT_EQ(result.font.glyph_count, 256u);
    EXPECT_EQ(result.font.glyph(0x41)[0], 0x41);
    EXPECT_EQ(result.font.glyph(0x41)[15], 0x50);

    EXPECT_EQ(font2cpp::parse_psf(psf1(0x01, 8), "b.psf").font.glyph_count, 512u);
}

TEST(PsfFont, a_version_2_font_finds_its_glyphs_after_the_header_size_it_gives)
{
    // A header size of 40 leaves 8 bytes of padding, so a reader assuming 32 would find zeros at
    // the start of glyph 0.
    const font2cpp::PsfResult result = font2cpp::parse_psf(psf2(40, 256, 8, 8, 8), "c.psf");
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.font.width, 8u);
    EXPECT_EQ(result.font.height, 8u);
    EXPECT_EQ(result.font.glyph_count, 256u);
    EXPECT_EQ(result.font.glyph(0x10)[0], 0x10);
    EXPECT_EQ(result.font.glyph(0x10)[7], 0x17);
}

TEST(PsfFont, broken_files_are_refused_with_the_file_name_and_the_fault)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* fault;
    };
    std::vector<uint8_t> cut_psf1 = psf1(0x00, 8);
    // A whole file would be 4 + 256 * 8 = 2052 bytes.
    cut_psf1.resize(1000);
    std::vector<uint8_t> cut_psf2 = psf2(32, 256, 16, 16, 8);
    // One byte short of 32 + 256 * 16 = 4128.
    cut_psf2.pop_back();
    // The oversized glyphs agree with their own header (65 bytes a line, 8 lines, 520 in all), so
    // only the limit on sizes can refuse them.
    const Case cases[] = {
        {"no magic", {0x1F, 0x8B, 0x08, 0x00, 0x00}, "not a PSF font"},
        {"empty", {}, "not a PSF font"},
        {"PSF1 header cut", {0x36, 0x04, 0x00}, "PSF1 header is cut short"},
        {"PSF1 glyphs cut", cut_psf1, "ends after 1000 bytes, but its 256 glyphs need 2052"},
        {"PSF2 glyphs cut", cut_psf2, "ends after 4127 bytes"},
        {"PSF2 header cut", {0x72, 0xB5, 0x4A, 0x86, 0x00}, "PSF2 header is cut short"},
        {"PSF2 glyph size wrong", psf2(32, 256, 9, 8, 8), "glyph size does not match"},
        {"PSF2 header size too small", psf2(16, 256, 8, 8, 8), "PSF2 header size is too small"},
        {"PSF2 glyphs too wide", psf2(32, 256, 8 * 65, 8, 65 * 8), "implausible sizes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const font2cpp::PsfResult result = font2cpp::parse_psf(c.bytes, "font.psf");
        // Searching from position 0 only, rfind gives 0 just when the message starts with the file
        // name.
        EXPECT_EQ(result.error.rfind("font.psf: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.fault), std::string::npos) << result.error;
    }
}

} // namespace

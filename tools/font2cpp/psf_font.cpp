/*
 * Loads a console font whole into memory, tells the version by its first bytes and reads the glyph
 * count and sizes from that version's header. Both versions end in take_glyphs, which checks the
 * length and copies the bitmaps. A fault at any step comes back as a result with an empty font and
 * an error that starts with the given name.
 */
#include "psf_font.h"

#include <zlib.h>

namespace font2cpp {

namespace {

constexpr uint8_t PSF1_MAGIC[] = {0x36, 0x04};
constexpr uint8_t PSF1_MODE_512_GLYPHS = 0x01;
constexpr unsigned PSF1_HEADER_BYTES = 4;
constexpr unsigned PSF1_WIDTH = 8;

constexpr uint8_t PSF2_MAGIC[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr unsigned PSF2_HEADER_BYTES = 32;

// The lowest byte comes first, whatever the host's own order: 10 00 00 00 gives 16. The caller
// must have checked that four bytes are there. Widening each byte before its shift keeps the top
// one out of a sign bit.
uint32_t little_endian32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

bool starts_with(const std::vector<uint8_t>& bytes, const uint8_t* magic, size_t length)
{
    if (bytes.size() < length) return false;
    for (size_t i = 0; i < length; ++i) {
        if (bytes[i] != magic[i]) return false;
    }
    return true;
}

PsfResult failure(const std::string& name, const std::string& what)
{
    PsfResult result;
    result.error = name + ": " + what;
    return result;
}

// Copies the glyphs once the header has told where they are and how big.
PsfResult take_glyphs(const std::vector<uint8_t>& bytes, const std::string& name, size_t offset, PsfFont font)
{
    // The largest font that the header checks let through, 65536 glyphs of 512 bytes, needs
    // 33554432 bytes here.
    const size_t glyph_bytes = size_t{font.glyph_count} * font.bytes_per_glyph;
    // Bytes left over after the glyphs are no error, as a Unicode table may follow them.
    if (offset + glyph_bytes > bytes.size()) {
        return failure(name, "ends after " + std::to_string(bytes.size()) + " bytes, but its " +
                                 std::to_string(font.glyph_count) + " glyphs need " +
                                 std::to_string(offset + glyph_bytes));
    }
    font.bitmaps.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                        bytes.begin() + static_cast<std::ptrdiff_t>(offset + glyph_bytes));
    return PsfResult{std::move(font), {}};
}

} // namespace

PsfResult parse_psf(const std::vector<uint8_t>& bytes, const std::string& name)
{
    if (starts_with(bytes, PSF1_MAGIC, sizeof PSF1_MAGIC)) {
        if (bytes.size() < PSF1_HEADER_BYTES) return failure(name, "PSF1 header is cut short");
        PsfFont font;
        font.width = PSF1_WIDTH;
        // Rows are one byte wide, so the height is also the glyph size: 256 glyphs of 16 lines
        // take 4096 bytes, and with the header the file needs 4100.
        font.height = bytes[3];
        font.glyph_count = (bytes[2] & PSF1_MODE_512_GLYPHS) ? 512 : 256;
        font.bytes_per_glyph = font.height;
        if (font.height == 0) return failure(name, "PSF1 glyphs are 0 lines high");
        return take_glyphs(bytes, name, PSF1_HEADER_BYTES, std::move(font));
    }
    if (starts_with(bytes, PSF2_MAGIC, sizeof PSF2_MAGIC)) {
        if (bytes.size() < PSF2_HEADER_BYTES) return failure(name, "PSF2 header is cut short");
        // The check above covers all fields read here, the last of which ends at byte 32.
        const uint32_t header_size = little_endian32(bytes, 8);
        PsfFont font;
        font.glyph_count = little_endian32(bytes, 16);
        font.bytes_per_glyph = little_endian32(bytes, 20);
        font.height = little_endian32(bytes, 24);
        font.width = little_endian32(bytes, 28);
        // A longer header is accepted, because the glyphs are taken from header_size on and not
        // from byte 32.
        if (header_size < PSF2_HEADER_BYTES) return failure(name, "PSF2 header size is too small");
        // These bounds come before the size formula below, so its arithmetic cannot wrap around.
        if (font.width == 0 || font.height == 0 || font.width > 64 || font.height > 64 ||
            font.glyph_count > 65536) {
            return failure(name, "PSF2 header gives implausible sizes");
        }
        // Each row is padded to whole bytes: 12 dots by 24 lines give (12 + 7) / 8 = 2 bytes a row
        // and 48 a glyph.
        if (font.bytes_per_glyph != (font.width + 7) / 8 * font.height) {
            return failure(name, "PSF2 glyph size does not match its width and height");
        }
        return take_glyphs(bytes, name, header_size, std::move(font));
    }
    return failure(name, "not a PSF font (neither the PSF1 magic 36 04 nor the PSF2 magic 72 b5 4a 86)");
}

PsfResult read_psf_file(const std::string& path)
{
    // gzread passes an uncompressed file through unchanged.
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) return failure(path, "cannot be opened");
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    int count = 0;
    while ((count = gzread(file, buffer, sizeof buffer)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    // A gzip stream that is cut short can end with a count of 0 and show its error here alone. The
    // status has to be fetched before gzclose, which frees the handle.
    int status = Z_OK;
    gzerror(file, &status);
    const bool damaged = count < 0 || status != Z_OK;
    gzclose(file);
    if (damaged) return failure(path, "is not a readable gzip file");
    return parse_psf(bytes, path);
}

} // namespace font2cpp

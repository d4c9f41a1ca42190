/*
 * Finds where the art in a file ends, and reads the SAUCE record behind it if there is one.
 * locate_art works back from the end of the file: it takes off the record, then the comment block
 * in front of it, and last cuts at the first END_OF_ART byte in what remains. check_sauce is a
 * separate step that judges a record already read against what the converter can use.
 */
#include "art/sauce.h"

#include "art/cell_image.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace cellview::ansi {
namespace {

// The version digits are part of the match, so a record with other digits is left as part of the
// file's bytes.
constexpr char SAUCE_ID[] = "SAUCE00";
constexpr char COMMENT_ID[] = "COMNT";
constexpr size_t DATA_TYPE_OFFSET = 94;
constexpr size_t FILE_TYPE_OFFSET = 95;
constexpr size_t TINFO1_OFFSET = 96;
constexpr size_t TINFO2_OFFSET = 98;
constexpr size_t COMMENTS_OFFSET = 104;
constexpr size_t FLAGS_OFFSET = 105;
constexpr size_t TITLE_OFFSET = 7;
constexpr size_t TITLE_BYTES = 35;
constexpr size_t AUTHOR_OFFSET = 42;
constexpr size_t AUTHOR_BYTES = 20;
constexpr size_t GROUP_OFFSET = 62;
constexpr size_t GROUP_BYTES = 20;
constexpr size_t DATE_OFFSET = 82;
constexpr size_t DATE_BYTES = 8;
constexpr size_t FONT_OFFSET = 106;
constexpr size_t FONT_BYTES = 22;

constexpr uint8_t DATA_TYPE_NONE = SAUCE_DATA_TYPE_NONE;
constexpr uint8_t DATA_TYPE_CHARACTER = SAUCE_DATA_TYPE_CHARACTER;

// The low byte comes first: 50h 01h is 0150h, or 336.
uint16_t little_endian16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// A fixed-width text field: padded with spaces by most editors, NULs by some.
std::string text_field(const uint8_t* record, size_t offset, size_t bytes)
{
    // Cuts at the first NUL before trimming spaces, so "NEON  " followed by a NUL and stray bytes
    // gives "NEON". Leading spaces stay, and a field of spaces alone becomes empty.
    std::string text(reinterpret_cast<const char*>(record + offset), bytes);
    const size_t end = text.find('\0');
    if (end != std::string::npos) text.resize(end);
    const size_t last = text.find_last_not_of(' ');
    text.resize(last == std::string::npos ? 0 : last + 1);
    return text;
}

// The caller must make sure that the bytes compared lie inside the file; nothing is checked here.
bool starts_with(const uint8_t* bytes, const char* id)
{
    return std::memcmp(bytes, id, std::strlen(id)) == 0;
}

} // namespace

ArtExtent locate_art(const std::vector<uint8_t>& file)
{
    ArtExtent extent{file.size(), std::nullopt};
    if (file.size() >= SAUCE_RECORD_BYTES && starts_with(&file[file.size() - SAUCE_RECORD_BYTES], SAUCE_ID)) {
        const uint8_t* record = &file[file.size() - SAUCE_RECORD_BYTES];
        // Values follow the order of the struct's members, not of the record: the font comes
        // before the date here, though it lies after it in the file.
        SauceRecord sauce{record[DATA_TYPE_OFFSET],
                          record[FILE_TYPE_OFFSET],
                          little_endian16(record + TINFO1_OFFSET),
                          little_endian16(record + TINFO2_OFFSET),
                          record[COMMENTS_OFFSET],
                          record[FLAGS_OFFSET],
                          text_field(record, TITLE_OFFSET, TITLE_BYTES),
                          text_field(record, AUTHOR_OFFSET, AUTHOR_BYTES),
                          text_field(record, GROUP_OFFSET, GROUP_BYTES),
                          text_field(record, FONT_OFFSET, FONT_BYTES),
                          text_field(record, DATE_OFFSET, DATE_BYTES)};
        extent.length -= SAUCE_RECORD_BYTES;
        const size_t comment_block = std::strlen(COMMENT_ID) + SAUCE_COMMENT_LINE_BYTES * sauce.comment_lines;
        // The line count is believed only if the block fits and begins with its ID at just that
        // distance before the record. Otherwise only the record is taken off.
        if (sauce.comment_lines > 0 && extent.length >= comment_block &&
            starts_with(&file[extent.length - comment_block], COMMENT_ID)) {
            extent.length -= comment_block;
        }
        extent.sauce = sauce;
    }
    const auto art_begin = file.begin();
    const auto art_end = art_begin + static_cast<std::ptrdiff_t>(extent.length);
    // Runs with or without a record. When the byte is absent, std::find returns `art_end` and the
    // length stays as it was.
    extent.length = static_cast<size_t>(std::find(art_begin, art_end, END_OF_ART) - art_begin);
    return extent;
}

std::vector<Diagnostic> check_sauce(const SauceRecord& sauce)
{
    std::vector<Diagnostic> faults;
    if (sauce.data_type != DATA_TYPE_NONE && sauce.data_type != DATA_TYPE_CHARACTER) {
        // Position 0, 0 stands for no place in the art, since the fault is in the record.
        faults.push_back(
            {0, 0,
             "SAUCE data type " + std::to_string(sauce.data_type) + " is not character art (data type 1)"});
    } else if (sauce.data_type == DATA_TYPE_CHARACTER && sauce.width != 0 && sauce.width != COLUMNS) {
        faults.push_back({0, 0,
                          "SAUCE gives a width of " + std::to_string(sauce.width) +
                              " columns; the images are 80 columns wide"});
    }
    return faults;
}

} // namespace cellview::ansi

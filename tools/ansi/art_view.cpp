/*
 * Turns the bytes of an art file into an image, a description of how to show it and a list of
 * warnings. The SAUCE record, or the file name where the record leaves it open, decides between
 * two ways to play the art: binary text is copied cell by cell, anything else goes through
 * play_ansi. Warnings from either way end up in one list, which is capped last. A separate check
 * gives the reason when a file is some other kind of data.
 */
#include "art_view.h"

#include "ansi_image.h"
#include "ansi_terminal.h"
#include "file_signature.h"
#include "sauce.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace cellview::ansi {
namespace {

constexpr int BINARY_TEXT_DEFAULT_WIDTH = 160;
// Compared as a prefix, so a longer font name that starts with it counts too.
constexpr char FONT_80X50[] = "IBM VGA50";

bool ends_with_bin(const std::string& name)
{
    if (name.size() < 4) return false;
    std::string ending = name.substr(name.size() - 4);
    // Lower case lets .BIN match as well. The cast to unsigned char is needed because tolower is
    // undefined for other negative values.
    for (char& c : ending)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".bin";
}

ArtLook look_of(const std::optional<SauceRecord>& sauce, const std::string& name)
{
    ArtLook look;
    if (!sauce) {
        if (ends_with_bin(name)) {
            look.kind = ArtKind::BinaryText;
            look.width = BINARY_TEXT_DEFAULT_WIDTH;
        }
        return look;
    }
    look.title = sauce->title;
    look.author = sauce->author;
    look.group = sauce->group;
    look.ice_colours = (sauce->flags & SAUCE_FLAG_ICE_COLOURS) != 0;
    const uint8_t spacing = sauce->flags & SAUCE_LETTER_SPACING_MASK;
    look.letter_spacing = spacing == SAUCE_LETTER_SPACING_8 ? 8 : spacing == SAUCE_LETTER_SPACING_9 ? 9 : 0;
    look.legacy_aspect = (sauce->flags & SAUCE_ASPECT_MASK) == SAUCE_ASPECT_LEGACY;
    look.lines_50 = sauce->font.rfind(FONT_80X50, 0) == 0;
    // The order sets the priority: a record that says binary text wins over the file name, the
    // name counts only when the record gives no data type, and the record's width is used in the
    // remaining cases.
    if (sauce->data_type == SAUCE_DATA_TYPE_BINARY_TEXT) {
        look.kind = ArtKind::BinaryText;
        // The file type holds half the width: 40 means 80 columns, and 0 falls back to 160.
        look.width = sauce->file_type != 0 ? sauce->file_type * 2 : BINARY_TEXT_DEFAULT_WIDTH;
    } else if (sauce->data_type == SAUCE_DATA_TYPE_NONE && ends_with_bin(name)) {
        look.kind = ArtKind::BinaryText;
        look.width = BINARY_TEXT_DEFAULT_WIDTH;
    } else if (sauce->width != 0) {
        look.width = std::min<int>(sauce->width, WIDEST_ART_COLUMNS);
    }
    return look;
}

// Binary text is text memory as it was: a character, then its attribute.
CellImage play_binary_text(const std::vector<uint8_t>& file, size_t length, int width, bool& cut)
{
    // An odd last byte has no attribute to go with it and is dropped.
    const size_t cells = length / 2;
    // Rounds up to whole rows, with at least one: at width 160, 161 cells give (161 + 159) / 160 =
    // 2. The width must not be zero.
    const size_t rows = std::max<size_t>(1, (cells + width - 1) / width);
    cut = rows > static_cast<size_t>(TALLEST_VIEWED_ROWS);
    CellImage image(static_cast<int>(std::min<size_t>(rows, TALLEST_VIEWED_ROWS)));
    for (size_t cell = 0; cell < cells; ++cell) {
        const size_t row = cell / width;
        const size_t column = cell % width;
        // Cells come in row order, so the first one below the image ends the copy. One to the
        // right of column 80 is only skipped, since the next row follows it: at width 160, cell
        // 200 is row 1, column 40.
        if (row >= static_cast<size_t>(image.rows())) break;
        if (column >= static_cast<size_t>(COLUMNS)) continue;
        image.set(static_cast<int>(row), static_cast<int>(column),
                  make_cell(file[cell * 2], file[cell * 2 + 1]));
    }
    return image;
}

// Binary text holds the 1Ah marker as a character like any other: only
// the SAUCE record and its comments end it.
size_t binary_text_length(const std::vector<uint8_t>& file, const ArtExtent& extent)
{
    if (!extent.sauce) return file.size();
    // Relies on a file with a record being at least as long as that record; otherwise the unsigned
    // subtraction would wrap round.
    size_t length = file.size() - SAUCE_RECORD_BYTES;
    const size_t comments = 5 + SAUCE_COMMENT_LINE_BYTES * extent.sauce->comment_lines;
    // A comment count that claims more bytes than are left is ignored, which keeps the length from
    // wrapping.
    if (extent.sauce->comment_lines > 0 && length >= comments) length -= comments;
    // The marker that editors put before the record is not art.
    if (length > 0 && file[length - 1] == END_OF_ART) --length;
    return length;
}

} // namespace

ViewedArt view_art(const std::vector<uint8_t>& file, const std::string& name)
{
    const ArtExtent extent = locate_art(file);
    ViewedArt viewed;
    viewed.look = look_of(extent.sauce, name);
    const ArtLook& look = viewed.look;
    if (look.width > COLUMNS) {
        // Row and column 0 stand for no particular place, as the terminal's positions start at 1.
        viewed.warnings.push_back(
            {0, 0,
             "the art is " + std::to_string(look.width) + " columns wide; it is shown cut at column 80"});
    }
    size_t not_kept = 0;
    if (look.kind == ArtKind::BinaryText) {
        bool cut = false;
        viewed.image = play_binary_text(file, binary_text_length(file, extent), look.width, cut);
        if (cut) {
            viewed.warnings.push_back(
                {0, 0,
                 "the art goes on below row " + std::to_string(TALLEST_VIEWED_ROWS) + ", where it is cut"});
        }
    } else {
        TerminalOptions options;
        options.width = look.width;
        options.ice_colours = look.ice_colours;
        TerminalOutput output = play_ansi(file, extent.length, options);
        viewed.image = std::move(output.image);
        viewed.warnings.insert(viewed.warnings.end(), output.faults.begin(), output.faults.end());
        not_kept = output.faults_not_kept;
    }
    // Includes the faults that the player counted but did not keep, so the number in the closing
    // message covers them too.
    const size_t total = viewed.warnings.size() + not_kept;
    if (total > FAULTS_SHOWN_PER_FILE) {
        viewed.warnings.resize(FAULTS_SHOWN_PER_FILE);
        // Added after the cut, so the list may be one entry longer than the limit.
        viewed.warnings.push_back(
            {0, 0, std::to_string(total - FAULTS_SHOWN_PER_FILE) + " more warnings not shown"});
    }
    return viewed;
}

// The SAUCE data type is asked first; the bytes themselves are examined only when it does not
// settle the matter. The name plays no part.
std::string not_text_art(const std::vector<uint8_t>& file, const std::string&)
{
    if (file.empty()) return "is empty";
    const ArtExtent extent = locate_art(file);
    if (extent.sauce) {
        switch (extent.sauce->data_type) {
        case SAUCE_DATA_TYPE_BITMAP:
            return "is a bitmap image, as its SAUCE record says";
        case SAUCE_DATA_TYPE_VECTOR:
            return "is a vector drawing, as its SAUCE record says";
        case SAUCE_DATA_TYPE_AUDIO:
            return "is an audio file, as its SAUCE record says";
        case SAUCE_DATA_TYPE_ARCHIVE:
            return "is an archive, as its SAUCE record says";
        case SAUCE_DATA_TYPE_EXECUTABLE:
            return "is an executable, as its SAUCE record says";
        default:
            break;
        }
    }
    return other_kind_of_file(file);
}

} // namespace cellview::ansi

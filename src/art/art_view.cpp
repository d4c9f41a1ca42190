#include "art/art_view.h"

#include "art/ansi.h"
#include "art/ansi_image.h"
#include "art/binary_text.h"
#include "art/sauce.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace cellview::ansi {
namespace {

constexpr char FONT_80X50[] = "IBM VGA50";
// A file is taken for something else than text art when more than one byte
// in this many of its first TEXT_ART_SAMPLE bytes is a control byte that
// art does not use. Random bytes (compressed data) have one in ten of them,
// programs one in eleven to seven; art, whose blanks may be NUL, hardly
// any, and text with the glyphs of those bytes a few.
constexpr size_t CONTROL_BYTE_RATIO = 12;
constexpr size_t TEXT_ART_SAMPLE = 64 * 1024;

bool ends_with_bin(const std::string& name)
{
    if (name.size() < 4) return false;
    std::string ending = name.substr(name.size() - 4);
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
    if (sauce->data_type == SAUCE_DATA_TYPE_BINARY_TEXT) {
        look.kind = ArtKind::BinaryText;
        look.width = sauce->file_type != 0 ? sauce->file_type * 2 : BINARY_TEXT_DEFAULT_WIDTH;
    } else if (sauce->data_type == SAUCE_DATA_TYPE_NONE && ends_with_bin(name)) {
        look.kind = ArtKind::BinaryText;
        look.width = BINARY_TEXT_DEFAULT_WIDTH;
    } else if (sauce->width != 0) {
        look.width = std::min<int>(sauce->width, WIDEST_ART_COLUMNS);
    }
    return look;
}

// NUL is not among them: it is a character, drawn blank, and editors
// write it for the cells art leaves empty.
bool is_control_byte_art_never_uses(uint8_t byte)
{
    return byte != 0 && byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != 0x1B &&
           byte != END_OF_ART && byte != 0x0C;
}

} // namespace

ViewedArt view_art(const std::vector<uint8_t>& file, const std::string& name)
{
    const ArtExtent extent = locate_art(file);
    ViewedArt viewed;
    viewed.look = look_of(extent.sauce, name);
    const ArtLook& look = viewed.look;
    if (look.width > COLUMNS) {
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
        AnsiOptions options;
        options.width = look.width;
        options.ice_colours = look.ice_colours;
        AnsiOutput output = play_ansi(file, extent.length, options);
        viewed.image = std::move(output.image);
        viewed.warnings.insert(viewed.warnings.end(), output.faults.begin(), output.faults.end());
        not_kept = output.faults_not_kept;
    }
    const size_t total = viewed.warnings.size() + not_kept;
    if (total > FAULTS_SHOWN_PER_FILE) {
        viewed.warnings.resize(FAULTS_SHOWN_PER_FILE);
        viewed.warnings.push_back(
            {0, 0, std::to_string(total - FAULTS_SHOWN_PER_FILE) + " more warnings not shown"});
    }
    return viewed;
}

std::string not_text_art(const std::vector<uint8_t>& file, const std::string& name)
{
    if (file.empty()) return "is empty";
    const ArtExtent extent = locate_art(file);
    if (extent.sauce) {
        const uint8_t type = extent.sauce->data_type;
        if (type == SAUCE_DATA_TYPE_XBIN) return "is XBin art, which is not read";
        if (type != SAUCE_DATA_TYPE_NONE && type != SAUCE_DATA_TYPE_CHARACTER &&
            type != SAUCE_DATA_TYPE_BINARY_TEXT) {
            return "is not text art: its SAUCE record gives data type " + std::to_string(type);
        }
    }
    if (look_of(extent.sauce, name).kind == ArtKind::BinaryText) return {};
    // Everything before the SAUCE record counts, also past a 1Ah: a picture
    // or a program has its marker early and binary data after it.
    const size_t end =
        std::min(extent.sauce ? file.size() - SAUCE_RECORD_BYTES : file.size(), TEXT_ART_SAMPLE);
    const size_t controls = static_cast<size_t>(std::count_if(
        file.begin(), file.begin() + static_cast<std::ptrdiff_t>(end), is_control_byte_art_never_uses));
    if (controls * CONTROL_BYTE_RATIO > end)
        return "is not text art: too many of its bytes are control bytes";
    return {};
}

} // namespace cellview::ansi

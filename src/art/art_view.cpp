/*
 * Turns a file's bytes into an image for viewing, rewrites character art as ANSI bytes for
 * building, and tells when a file is not art. The public functions rely on locate_art for where
 * the art ends and on choose_format for how to read it. For viewing, look_of fills the look first,
 * because the players draw by its width and colours. The bytes then go to a binary reader, to
 * play_binary_text or to play_as_ansi, converted beforehand where their codes are not ANSI.
 * Warnings from these steps gather in one ViewedArt, beside a count of those not kept.
 */
#include "art/art_view.h"

#include "art/adf.h"
#include "art/ansi.h"
#include "art/ansi_image.h"
#include "art/art_format.h"
#include "art/avatar.h"
#include "art/binary_art.h"
#include "art/binary_text.h"
#include "art/file_signature.h"
#include "art/idf.h"
#include "art/pcboard.h"
#include "art/sauce.h"
#include "art/tundra.h"
#include "art/utf8_ansi.h"
#include "art/xbin.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace cellview::ansi {
namespace {

constexpr char FONT_80X50[] = "IBM VGA50";
// A file with no signature is taken for something else than text art when
// more than one byte in this many of its first TEXT_ART_SAMPLE bytes is a
// control byte that art does not use. Random bytes (compressed data) have
// one in ten of them, programs one in eleven to seven; art, whose blanks
// may be NUL, hardly any, and text with the glyphs of those bytes a few.
constexpr size_t CONTROL_BYTE_RATIO = 12;
constexpr size_t TEXT_ART_SAMPLE = 64 * 1024;

bool ends_with_bin(const std::string& name)
{
    // With a shorter name the subtraction below would wrap around and substr would throw. A name
    // that is just ".bin" passes.
    if (name.size() < 4) return false;
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".bin";
}

// A SAUCE data type outranks the name: the .bin ending counts only when there is no record or the
// record's data type is none.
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
    look.date = sauce->date;
    look.ice_colours = (sauce->flags & SAUCE_FLAG_ICE_COLOURS) != 0;
    const uint8_t spacing = sauce->flags & SAUCE_LETTER_SPACING_MASK;
    // Any other value of the spacing bits becomes 0, not said.
    look.letter_spacing = spacing == SAUCE_LETTER_SPACING_8 ? 8 : spacing == SAUCE_LETTER_SPACING_9 ? 9 : 0;
    look.legacy_aspect = (sauce->flags & SAUCE_ASPECT_MASK) == SAUCE_ASPECT_LEGACY;
    // rfind from position 0 can match only at the start, so "IBM VGA50 437" counts as well.
    look.lines_50 = sauce->font.rfind(FONT_80X50, 0) == 0;
    if (sauce->data_type == SAUCE_DATA_TYPE_BINARY_TEXT) {
        look.kind = ArtKind::BinaryText;
        // The file type holds half the width: 40 means 80 columns. Zero must not pass through as a
        // width, because play_binary_text divides by it.
        look.width = sauce->file_type != 0 ? sauce->file_type * 2 : BINARY_TEXT_DEFAULT_WIDTH;
    } else if (sauce->data_type == SAUCE_DATA_TYPE_NONE && ends_with_bin(name)) {
        look.kind = ArtKind::BinaryText;
        look.width = BINARY_TEXT_DEFAULT_WIDTH;
    } else if (sauce->width != 0) {
        // A record width of 0 leaves the default of COLUMNS; 2000 becomes 1024.
        look.width = std::min<int>(sauce->width, WIDEST_ART_COLUMNS);
    }
    return look;
}

// NUL is not among them: it is a character, drawn blank, and editors
// write it for the cells art leaves empty.
bool is_control_byte_art_never_uses(uint8_t byte)
{
    // Escape, the end marker and form feed (Avatar's clear screen) are spared along with tab and
    // line ends. Bytes from 20h up do not count.
    return byte != 0 && byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != 0x1B &&
           byte != END_OF_ART && byte != 0x0C;
}

// Plays ANSI bytes (the file's own, or what another format's codes became).
void play_as_ansi(const std::vector<uint8_t>& bytes, size_t length, ViewedArt& viewed, size_t& not_kept)
{
    // The look must be final before this runs. The image is replaced, while warnings and not_kept
    // are added to, so what earlier steps reported stays.
    AnsiOptions options;
    options.width = viewed.look.width;
    options.ice_colours = viewed.look.ice_colours;
    AnsiOutput output = play_ansi(bytes, length, options);
    viewed.image = std::move(output.image);
    viewed.warnings.insert(viewed.warnings.end(), output.faults.begin(), output.faults.end());
    not_kept += output.faults_not_kept;
}

using BinaryReader = bool (*)(const std::vector<uint8_t>&, size_t, ViewedArt&, std::string&);

// Null sends view_art on to its other branches. BinaryText gets null too: its player has no way to
// refuse a file, so it needs no fallback.
BinaryReader binary_reader(ArtFormat format)
{
    switch (format) {
    case ArtFormat::XBin:
        return read_xbin;
    case ArtFormat::Adf:
        return read_adf;
    case ArtFormat::Idf:
        return read_idf;
    case ArtFormat::Tundra:
        return read_tundra;
    default:
        return nullptr;
    }
}

} // namespace

ViewedArt view_art(const std::vector<uint8_t>& file, const std::string& name)
{
    const ArtExtent extent = locate_art(file);
    ViewedArt viewed;
    viewed.look = look_of(extent.sauce, name);
    FormatChoice choice = choose_format(file, extent, name);
    if (choice.warning) viewed.warnings.push_back(*choice.warning);
    // Faults that the players counted but did not put in their lists; the closing total needs
    // them.
    size_t not_kept = 0;

    if (const BinaryReader read = binary_reader(choice.format)) {
        std::string why_not;
        // Binary data may hold 1Ah as an ordinary byte, so the length comes from
        // binary_text_length and not from extent.length.
        if (read(file, binary_text_length(file, extent), viewed, why_not)) {
            choice.format = ArtFormat::BinaryText; // read: nothing more to play
        } else {
            // The reader's reason completes this sentence, so why_not has to read on after "but".
            viewed.warnings.push_back({0, 0,
                                       std::string("is named or marked as ") + format_name(choice.format) +
                                           " but " + why_not + "; shown as ANSI art"});
            viewed.look.kind = ArtKind::Character;
            choice.format = ArtFormat::Ansi;
            play_as_ansi(file, extent.length, viewed, not_kept);
        }
    } else if (choice.format == ArtFormat::BinaryText) {
        // look_of and choose_format judge separately; this makes the kind agree with what is
        // drawn.
        viewed.look.kind = ArtKind::BinaryText;
        viewed.image =
            play_binary_text(file, binary_text_length(file, extent), viewed.look.width, viewed.warnings);
    } else if (choice.format == ArtFormat::PcBoard) {
        const std::vector<uint8_t> ansi = pcboard_as_ansi(file, extent.length);
        // The converted bytes have a length of their own; extent.length applies only to the file.
        play_as_ansi(ansi, ansi.size(), viewed, not_kept);
    } else if (choice.format == ArtFormat::Avatar) {
        const std::vector<uint8_t> ansi = avatar_as_ansi(file, extent.length);
        play_as_ansi(ansi, ansi.size(), viewed, not_kept);
    } else {
        std::optional<std::vector<uint8_t>> cp437;
        if (choice.format == ArtFormat::Utf8Ansi)
            cp437 = utf8_as_cp437(file, extent.length, viewed.warnings, not_kept);
        // Without a conversion the file's own bytes are played, as for plain ANSI.
        if (cp437) {
            play_as_ansi(*cp437, cp437->size(), viewed, not_kept);
        } else {
            play_as_ansi(file, extent.length, viewed, not_kept);
        }
    }
    if (viewed.look.width > COLUMNS) {
        // Put in front so that the cut below, which drops warnings from the end, takes later ones
        // first.
        viewed.warnings.insert(viewed.warnings.begin(), {0, 0,
                                                         "the art is " + std::to_string(viewed.look.width) +
                                                             " columns wide; it is shown cut at column 80"});
    }
    // With two warnings over the limit in the list and five not kept, the last line reports 7
    // more. That line comes on top of the limit, hence the + 1 in ViewedArt.
    const size_t total = viewed.warnings.size() + not_kept;
    if (total > FAULTS_SHOWN_PER_FILE) {
        viewed.warnings.resize(FAULTS_SHOWN_PER_FILE);
        viewed.warnings.push_back(
            {0, 0, std::to_string(total - FAULTS_SHOWN_PER_FILE) + " more warnings not shown"});
    }
    return viewed;
}

std::vector<uint8_t> character_art_as_ansi(const std::vector<uint8_t>& file, const std::string& name)
{
    const ArtExtent extent = locate_art(file);
    const ArtFormat format = choose_format(file, extent, name).format;
    std::vector<uint8_t> ansi;
    if (format == ArtFormat::PcBoard) {
        ansi = pcboard_as_ansi(file, extent.length);
    } else if (format == ArtFormat::Avatar) {
        ansi = avatar_as_ansi(file, extent.length);
    } else if (format == ArtFormat::Utf8Ansi) {
        // utf8_as_cp437 needs somewhere to report; here both the warnings and the count are
        // dropped.
        std::vector<Diagnostic> shapes;
        size_t not_kept = 0;
        std::optional<std::vector<uint8_t>> cp437 = utf8_as_cp437(file, extent.length, shapes, not_kept);
        if (!cp437) return file;
        ansi = std::move(*cp437);
    } else {
        return file;
    }
    // The tail starts at extent.length in the original file, however much longer or shorter the
    // converted art became.
    ansi.insert(ansi.end(), file.begin() + static_cast<std::ptrdiff_t>(extent.length), file.end());
    return ansi;
}

std::string not_text_art(const std::vector<uint8_t>& file, const std::string& name)
{
    if (file.empty()) return "is empty";
    const ArtExtent extent = locate_art(file);
    if (extent.sauce) {
        // Only data types that rule out art end the search here; the others go on to the checks of
        // the bytes themselves.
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
    if (std::string kind = other_kind_of_file(file); !kind.empty()) return kind;
    // The binary formats and Avatar's commands are made of such bytes.
    const ArtFormat format = choose_format(file, extent, name).format;
    // An empty answer means art. Counting control bytes would wrongly refuse these formats.
    if (format != ArtFormat::Ansi && format != ArtFormat::Utf8Ansi && format != ArtFormat::PcBoard) return {};
    // Catches files that the record or name calls binary text though another format was chosen.
    // Their attributes look like control bytes: 07h, light grey on black, is one.
    if (look_of(extent.sauce, name).kind == ArtKind::BinaryText) return {};
    // A file with no signature that is mostly control bytes is data of some
    // other kind. Everything before the SAUCE record counts, also past a
    // 1Ah: a picture or a program has its marker early and binary data
    // after it.
    const size_t end =
        std::min(extent.sauce ? file.size() - SAUCE_RECORD_BYTES : file.size(), TEXT_ART_SAMPLE);
    const size_t controls = static_cast<size_t>(std::count_if(
        file.begin(), file.begin() + static_cast<std::ptrdiff_t>(end), is_control_byte_art_never_uses));
    // Multiplying avoids the rounding of a division. In a full sample of 65,536 bytes, 5,461
    // control bytes pass (65,532) and 5,462 do not (65,544). With nothing before the record, 0 > 0
    // is false and the file passes.
    if (controls * CONTROL_BYTE_RATIO > end)
        return "is not text art: too many of its bytes are control bytes";
    return {};
}

} // namespace cellview::ansi

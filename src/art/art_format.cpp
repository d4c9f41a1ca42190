/*
 * Decides which format a file is to be read as, weighing its leading bytes, its SAUCE record and
 * the ending of its name. Headers are asked first, then the record, then the ending, and plain
 * ANSI or UTF-8 ANSI is what remains. The content is tested against the ending only where a record
 * of plain characters contradicts it; that is also the one case in which a note for the viewer
 * comes with the choice.
 */
#include "art/art_format.h"

#include "art/avatar.h"
#include "art/binary_art.h"
#include "art/idf.h"
#include "art/pcboard.h"
#include "art/tundra.h"
#include "art/xbin.h"

#include <cctype>

namespace cellview::ansi {
namespace {

// SAUCE file types of character art (data type 1).
constexpr uint8_t SAUCE_FILE_TYPE_ASCII = 0;
constexpr uint8_t SAUCE_FILE_TYPE_ANSI = 1;
constexpr uint8_t SAUCE_FILE_TYPE_ANSIMATION = 2;
constexpr uint8_t SAUCE_FILE_TYPE_PCBOARD = 4;
constexpr uint8_t SAUCE_FILE_TYPE_AVATAR = 5;
constexpr uint8_t SAUCE_FILE_TYPE_TUNDRA = 8;

// ADF's version byte, palette and font come before its first cell.
constexpr size_t ADF_CELLS_OFFSET = 1 + 64 * 3 + 4096;
constexpr uint8_t ADF_VERSION = 1;

struct Ending {
    const char* ending;
    ArtFormat format;
};

// Endings that name a format of its own; .bin is binary text only where
// no SAUCE record says what the file is.
constexpr Ending FORMAT_ENDINGS[] = {
    {".xb", ArtFormat::XBin},    {".adf", ArtFormat::Adf},     {".idf", ArtFormat::Idf},
    {".tnd", ArtFormat::Tundra}, {".pcb", ArtFormat::PcBoard}, {".avt", ArtFormat::Avatar},
};

std::string lower_ending(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of('/');
    // A dot before the last slash belongs to a directory, so "art.v2/readme" has no ending. The
    // dot is kept in the result, so "X.ADF" gives ".adf".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ending = name.substr(dot);
    // The cast to unsigned char is needed because tolower() is undefined for negative values,
    // which a plain char above 0x7F may have.
    for (char& c : ending)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending;
}

std::optional<ArtFormat> format_of_ending(const std::string& name)
{
    const std::string ending = lower_ending(name);
    for (const Ending& known : FORMAT_ENDINGS) {
        if (ending == known.ending) return known.format;
    }
    return std::nullopt;
}

// Whether the bytes can be read as `format` at all.
bool reads_as(ArtFormat format, const std::vector<uint8_t>& file, const ArtExtent& extent)
{
    switch (format) {
    case ArtFormat::XBin:
        return has_xbin_header(file);
    case ArtFormat::Idf:
        return has_idf_header(file);
    case ArtFormat::Tundra:
        return has_tundra_header(file);
    case ArtFormat::Adf:
        // The length is tested first so that an empty file never gets as far as `file[0]`.
        return binary_text_length(file, extent) >= ADF_CELLS_OFFSET && file[0] == ADF_VERSION;
    case ArtFormat::PcBoard:
        return reads_as_pcboard(file, extent.length);
    case ArtFormat::Avatar:
        return reads_as_avatar(file, extent.length);
    default:
        // The remaining formats have no test here, so any bytes will do for them.
        return true;
    }
}

// A record without a data type also counts as plain here; choose_format() excludes that case
// itself, because such a record contradicts nothing.
bool says_plain_characters(const SauceRecord& sauce)
{
    return sauce.data_type == SAUCE_DATA_TYPE_NONE ||
           (sauce.data_type == SAUCE_DATA_TYPE_CHARACTER &&
            (sauce.file_type == SAUCE_FILE_TYPE_ASCII || sauce.file_type == SAUCE_FILE_TYPE_ANSI ||
             sauce.file_type == SAUCE_FILE_TYPE_ANSIMATION));
}

// An empty result means the record does not settle the matter, and the choice moves on to the
// name's ending.
std::optional<ArtFormat> format_of_sauce(const SauceRecord& sauce)
{
    if (sauce.data_type == SAUCE_DATA_TYPE_BINARY_TEXT) return ArtFormat::BinaryText;
    if (sauce.data_type == SAUCE_DATA_TYPE_XBIN) return ArtFormat::XBin;
    if (sauce.data_type != SAUCE_DATA_TYPE_CHARACTER) return std::nullopt;
    if (sauce.file_type == SAUCE_FILE_TYPE_PCBOARD) return ArtFormat::PcBoard;
    if (sauce.file_type == SAUCE_FILE_TYPE_AVATAR) return ArtFormat::Avatar;
    if (sauce.file_type == SAUCE_FILE_TYPE_TUNDRA) return ArtFormat::Tundra;
    return std::nullopt;
}

} // namespace

const char* format_name(ArtFormat format)
{
    switch (format) {
    case ArtFormat::Ansi:
        return "ANSI";
    case ArtFormat::Utf8Ansi:
        return "UTF-8 ANSI";
    case ArtFormat::PcBoard:
        return "PCBoard";
    case ArtFormat::Avatar:
        return "Avatar";
    case ArtFormat::BinaryText:
        return "binary text";
    case ArtFormat::XBin:
        return "XBin";
    case ArtFormat::Adf:
        return "ADF";
    case ArtFormat::Idf:
        return "IDF";
    case ArtFormat::Tundra:
        return "Tundra";
    }
    // Reached only by a value that is none of the enumerators.
    return "ANSI";
}

FormatChoice choose_format(const std::vector<uint8_t>& file, const ArtExtent& extent, const std::string& name)
{
    // These two headers outweigh both the record and the name, so an XBin file called "x.ans" is
    // still read as XBin.
    if (has_xbin_header(file)) return {ArtFormat::XBin, std::nullopt};
    if (has_tundra_header(file)) return {ArtFormat::Tundra, std::nullopt};
    const std::optional<ArtFormat> by_ending = format_of_ending(name);
    // An IDF header is trusted less: where a SAUCE record exists, the name must end in .idf as
    // well, otherwise the record decides.
    if (has_idf_header(file) && (!extent.sauce || by_ending == ArtFormat::Idf))
        return {ArtFormat::Idf, std::nullopt};
    if (extent.sauce) {
        // A format named by the record beats the ending: "x.adf" with a binary text record is read
        // as binary text.
        if (const std::optional<ArtFormat> by_sauce = format_of_sauce(*extent.sauce))
            return {*by_sauce, std::nullopt};
        if (by_ending && says_plain_characters(*extent.sauce) &&
            extent.sauce->data_type != SAUCE_DATA_TYPE_NONE) {
            // The ending loses if the bytes do not bear it out. A ".pcb" file recorded as ANSI
            // that fails the PCBoard test is played as ANSI, without a note.
            if (!reads_as(*by_ending, file, extent)) return {ArtFormat::Ansi, std::nullopt};
            return {*by_ending,
                    Diagnostic{0, 0,
                               std::string("its SAUCE record says plain character art, but it reads as ") +
                                   format_name(*by_ending) + ", as its name says: shown as " +
                                   format_name(*by_ending)}};
        }
    }
    // Here the ending is taken without looking at the bytes, so a ".adf" file that is too short
    // still gets Adf, and it is read_adf() that refuses it.
    if (by_ending) return {*by_ending, std::nullopt};
    // A record with no data type is treated like no record at all. Both lead to UTF-8 ANSI when
    // the name does not help, while a record that does state a type leads to plain ANSI.
    const bool sauce_says_nothing = !extent.sauce || extent.sauce->data_type == SAUCE_DATA_TYPE_NONE;
    if (lower_ending(name) == ".bin" && sauce_says_nothing) return {ArtFormat::BinaryText, std::nullopt};
    if (sauce_says_nothing) return {ArtFormat::Utf8Ansi, std::nullopt};
    return {ArtFormat::Ansi, std::nullopt};
}

} // namespace cellview::ansi

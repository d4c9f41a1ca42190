// Which format a file is drawn in: by its own header where it has one
// (XBin, Tundra, IDF), then by its SAUCE record's data type and file type,
// then by its name's ending in any case. SAUCE records are often wrong:
// where one says plain character art but the ending names a format of its
// own and the file reads as that format, the format wins, with a warning.
#pragma once

#include "art/diagnostic.h"
#include "art/sauce.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cellview::ansi {

enum class ArtFormat {
    Ansi,       // ANSI art, or CP437 text without sequences
    Utf8Ansi,   // ANSI art saved as UTF-8 by a Unicode terminal
    PcBoard,    // @X attribute codes
    Avatar,     // AVT/0 commands
    BinaryText, // character and attribute pairs, as in text memory
    XBin,
    Adf,
    Idf,
    Tundra,
};

struct FormatChoice {
    ArtFormat format = ArtFormat::Ansi;
    std::optional<Diagnostic> warning; // why the SAUCE record was overruled
};

FormatChoice choose_format(const std::vector<uint8_t>& file, const ArtExtent& extent,
                           const std::string& name);

// "XBin", "ADF", ...: how messages name a format.
const char* format_name(ArtFormat format);

} // namespace cellview::ansi

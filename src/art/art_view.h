// Art from anywhere, converted for viewing: whatever the bytes, an image
// comes back, with warnings for what could not be shown as the file asks.
// Building the shipped content goes through ansi_image.h instead, which
// keeps the program's image rules and refuses a file that breaks them.
#pragma once

#include "art/cell_image.h"
#include "art/diagnostic.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cellview::ansi {

enum class ArtKind {
    Character,  // ANSI art, or plain CP437 text, which is ANSI art without sequences
    BinaryText, // character and attribute pairs, as in text memory
};

// What the file, through its SAUCE record, says about how it looks.
struct ArtLook {
    ArtKind kind = ArtKind::Character;
    std::string title; // empty when the file has no SAUCE title
    std::string author;
    std::string group;
    std::string date;           // SAUCE's CCYYMMDD as written, possibly blank
    int width = COLUMNS;        // the columns the art is drawn in
    bool ice_colours = false;   // attribute bit 7 is a bright background, not blink
    bool lines_50 = false;      // drawn for 80x50 text (font IBM VGA50)
    int letter_spacing = 0;     // 8 or 9 dots a letter as SAUCE asks; 0: not said
    bool legacy_aspect = false; // drawn for the stretched pixels of a CRT
};

// A font the art brings with it, for the VGA's font RAM: `glyphs` characters
// (256, or 512 when attribute bit 3 selects the second half through the
// character map select) of `height` scan lines (1 to 32), glyph after glyph,
// one byte a scan line with bit 7 the leftmost dot.
struct ArtFont {
    std::string name; // what the file calls it, or its format's name
    int height = 16;
    int glyphs = 256;
    std::vector<uint8_t> bits; // glyphs * height bytes
};

// A palette the art brings with it, for the VGA's DAC: the 16 attribute
// colours in order, each red, green and blue at the DAC's 6 bits (0-63).
struct ArtPalette {
    std::array<uint8_t, 48> dac{};
};

struct ViewedArt {
    CellImage image{1}; // as tall as the art, at least one row
    ArtLook look;
    std::optional<ArtFont> font;       // none: the VGA's ROM font
    std::optional<ArtPalette> palette; // none: the VGA's default palette
    std::vector<Diagnostic> warnings;  // at most FAULTS_SHOWN_PER_FILE + 1 lines
};

// `name` is the file's name: a .bin ending means binary text when the file
// has no SAUCE record to say so. Never fails.
ViewedArt view_art(const std::vector<uint8_t>& file, const std::string& name);

// The bytes of character art as the ANSI terminal plays them: PCBoard's
// and Avatar's codes as the ANSI sequences that do the same, UTF-8 ANSI in
// CP437, any other file as it is; the file's end marker, comments and
// SAUCE record kept after them. For building, which checks them strictly.
std::vector<uint8_t> character_art_as_ansi(const std::vector<uint8_t>& file, const std::string& name);

// Why the file is not art at all (an empty file, a SAUCE record that names
// another kind of data, a signature of another kind of file: "is a PNG
// image"), or empty if it is.
std::string not_text_art(const std::vector<uint8_t>& file, const std::string& name);

} // namespace cellview::ansi

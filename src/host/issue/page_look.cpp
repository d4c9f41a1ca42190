/*
 * Turns the font, palette and letter spacing of viewed art into flags and byte blocks, then packs
 * the blocks of all pages in behind the images. look_of works on one page: it picks a font, checks
 * it, limits the palette and leaves the block addresses unfilled. lay_looks comes later, with the
 * pages together, because an address depends on what was laid before it. A font that cannot be
 * used costs a warning, not the page.
 */
#include "host/issue/page_look.h"

#include "art/sauce.h"
#include "pc/vga_fonts.h"

#include <algorithm>
#include <optional>

namespace host::issue {
namespace {

using cellview::ansi::ArtFont;

constexpr size_t PARAGRAPH = 16;
constexpr int LETTERS_OF_8_DOTS = 8;

size_t in_paragraphs(size_t bytes)
{
    // Rounds up to a multiple of 16: 17 becomes 32, while 16 and 0 stay as they are.
    return (bytes + PARAGRAPH - 1) / PARAGRAPH * PARAGRAPH;
}

// SAUCE names a font by its machine and size, then optionally the code
// page; the VGA ROM's fonts are code page 437.
bool is_rom_font(const std::string& font_name, const std::string& rom_name)
{
    return font_name == rom_name || font_name == rom_name + " 437";
}

// The ROM fonts the program has besides the VGA's 16-line one, which the
// BIOS shows without a font of the page's own. IBM VGA50 keeps the 80x50
// text the page is already shown in.
std::optional<ArtFont> rom_font(const std::string& font_name)
{
    const auto font_of = [&font_name](const uint8_t* glyphs, int height) {
        ArtFont font;
        font.name = font_name;
        font.height = height;
        font.glyphs = static_cast<int>(pc::FONT_GLYPHS);
        // Copied as one run of `height` bytes a glyph without padding, the layout is_sound
        // measures.
        font.bits.assign(glyphs, glyphs + pc::FONT_GLYPHS * static_cast<size_t>(height));
        return font;
    };
    if (is_rom_font(font_name, "IBM EGA"))
        return font_of(&pc::font_8x14[0][0], static_cast<int>(pc::FONT_8X14_LINES));
    if (is_rom_font(font_name, "IBM EGA43"))
        return font_of(&pc::font_8x8[0][0], static_cast<int>(pc::FONT_8X8_LINES));
    return std::nullopt;
}

bool is_sound(const ArtFont& font)
{
    // A glyph line is one byte, so 256 glyphs of 14 lines must come to exactly 3584 bytes. look_of
    // narrows the height to a byte and passes the bits on without another check.
    return font.height >= 1 && font.height <= 32 && (font.glyphs == 256 || font.glyphs == 512) &&
           font.bits.size() == static_cast<size_t>(font.height) * static_cast<size_t>(font.glyphs);
}

std::string sauce_font_name(const std::vector<uint8_t>& file)
{
    const cellview::ansi::ArtExtent extent = cellview::ansi::locate_art(file);
    // A file without a record gives an empty name, which counts as the VGA font and so draws no
    // warning.
    return extent.sauce ? extent.sauce->font : std::string();
}

} // namespace

bool names_the_vga_font(const std::string& font_name)
{
    return font_name.empty() || is_rom_font(font_name, "IBM VGA") || is_rom_font(font_name, "IBM VGA50");
}

size_t PageLookBlocks::bytes_in_paragraphs() const
{
    // Rounded one by one, because lay_looks pads after each block: two blocks of 20 bytes take 64
    // bytes, not 48.
    return in_paragraphs(font.size()) + in_paragraphs(palette.size());
}

std::vector<cellview::PageLook> lay_looks(const std::vector<PageLookBlocks>& looks,
                                          std::vector<uint8_t>& images, uint16_t first_segment)
{
    std::vector<cellview::PageLook> table;
    if (std::none_of(looks.begin(), looks.end(), [](const PageLookBlocks& blocks) { return blocks.any(); }))
        return table;
    const auto append = [&images, first_segment](const std::vector<uint8_t>& block) {
        // Padding first makes the division below exact: with 40 bytes held and first_segment
        // 1000h, the images grow to 48 and the block starts at 1003h:0000h.
        images.resize(in_paragraphs(images.size()), 0);
        const cellview::FarPointer at{0, static_cast<uint16_t>(first_segment + images.size() / PARAGRAPH)};
        images.insert(images.end(), block.begin(), block.end());
        images.resize(in_paragraphs(images.size()), 0);
        return at;
    };
    for (const PageLookBlocks& blocks : looks) {
        cellview::PageLook look = blocks.look;
        if (!blocks.font.empty()) look.font = append(blocks.font);
        if (!blocks.palette.empty()) look.palette = append(blocks.palette);
        // Pages without a look get a row too, so that row n stays page n.
        table.push_back(look);
    }
    return table;
}

namespace {

// The font to load for the page, if any: the one it brings, else the ROM
// font it names.
bool font_to_load(const cellview::ansi::ViewedArt& art, const std::vector<uint8_t>& file,
                  const std::string& name, std::vector<std::string>& warnings, ArtFont& font)
{
    // A font that has a name but no bits is looked up by that name; the SAUCE record is read only
    // when the art has no font entry.
    if (art.font && !art.font->bits.empty()) {
        font = *art.font;
    } else {
        const std::string font_name = art.font ? art.font->name : sauce_font_name(file);
        const std::optional<ArtFont> rom = rom_font(font_name);
        if (!rom) {
            if (!names_the_vga_font(font_name))
                warnings.push_back(name + ": font \"" + font_name +
                                   "\" is not one this program has; shown in the VGA font");
            return false;
        }
        font = *rom;
    }
    if (is_sound(font)) return true;
    warnings.push_back(name + ": its font of " + std::to_string(font.glyphs) + " glyphs " +
                       std::to_string(font.height) + " lines high cannot be loaded; shown in the VGA font");
    return false;
}

} // namespace

PageLookBlocks look_of(const cellview::ansi::ViewedArt& art, const std::vector<uint8_t>& file,
                       const std::string& name, std::vector<std::string>& warnings)
{
    PageLookBlocks blocks;
    ArtFont font;
    if (font_to_load(art, file, name, warnings, font)) {
        blocks.look.flags |= cellview::LOOK_OWN_FONT;
        if (font.glyphs == 512) blocks.look.flags |= cellview::LOOK_512_GLYPHS;
        blocks.look.font_height = static_cast<uint8_t>(font.height);
        blocks.font = std::move(font.bits);
    }
    if (art.palette) {
        blocks.look.flags |= cellview::LOOK_OWN_PALETTE;
        blocks.palette.assign(art.palette->dac.begin(), art.palette->dac.end());
        // The DAC keeps six bits an intensity, so larger values are held at 63; 64 would otherwise
        // lose its top bit and turn dark.
        for (uint8_t& intensity : blocks.palette)
            intensity = std::min<uint8_t>(intensity, 63);
    }
    if (art.look.letter_spacing == LETTERS_OF_8_DOTS) blocks.look.flags |= cellview::LOOK_8_DOTS;
    return blocks;
}

} // namespace host::issue

// Sizing a picture on its way to a PNG file (whole-pixel scaling, the
// averaging thumbnail) and the PNG it becomes, read back by libpng.
#include "host/snapshot/picture_lines.h"
#include "host/snapshot/png_file.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds small pictures by formula, sends them through the scaling, thumbnail and PNG code, and
// compares what comes out with the source or with values worked out by hand. The function given
// for red sets the pattern and the number of colours; green is 255 less red and blue is 40
// throughout, so the three channels can be told apart. pixel() finds the bytes to compare in a
// picture, and read_png() decodes an encoded one with libpng, keeping the stored bit depth and
// colour type beside the pixels.
pc::RgbImage image_of(unsigned width, unsigned height, uint8_t (*red)(unsigned x, unsigned y))
{
    pc::RgbImage image;
    image.width = width;
    image.height = height;
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const uint8_t r = red(x, y);
            image.rgb.insert(image.rgb.end(), {r, static_cast<uint8_t>(255 - r), 40});
        }
    }
    return image;
}

uint8_t checks(unsigned x, unsigned y)
{
    return (x + y) % 2 ? 200 : 0;
}

// Red goes up by 60 every three columns and starts again after twelve: x = 7 gives 120, x = 12
// gives 0.
uint8_t columns_of_three(unsigned x, unsigned)
{
    return static_cast<uint8_t>(x / 3 % 4 * 60);
}

// Rows are packed with no padding: in a picture 5 wide, pixel (2, 1) starts at byte (5 + 2) * 3 =
// 21. The pointer goes into the picture's own vector, so the picture must outlive it.
const uint8_t* pixel(const pc::RgbImage& image, unsigned x, unsigned y)
{
    return &image.rgb[(size_t{y} * image.width + x) * 3];
}

TEST(PictureLines, scaling_makes_each_pixel_a_square_of_whole_pixels)
{
    const pc::RgbImage source = image_of(7, 5, columns_of_three);
    for (unsigned factor = 1; factor <= 4; ++factor) {
        SCOPED_TRACE(factor);
        auto lines = host::scaled_lines(host::image_lines(source), factor);
        EXPECT_FALSE(lines->palette().empty()) << "a few colours keep their palette";
        const pc::RgbImage scaled = host::rgb_image_of(*lines);
        ASSERT_EQ(scaled.width, 7 * factor);
        ASSERT_EQ(scaled.height, 5 * factor);
        for (unsigned y = 0; y < scaled.height; ++y) {
            // Whole-number division leads back to the source pixel: at factor 3, columns 3 to 5
            // all come from source column 1.
            for (unsigned x = 0; x < scaled.width; ++x)
                ASSERT_EQ(0, std::memcmp(pixel(scaled, x, y), pixel(source, x / factor, y / factor), 3))
                    << x << "," << y;
        }
    }
}

TEST(PictureLines, a_thumbnail_averages_what_each_of_its_pixels_covers)
{
    // Checks of 0 and 200 red: every 2x2 square averages 100.
    const pc::RgbImage halved =
        host::rgb_image_of(*host::thumbnail_lines(host::image_lines(image_of(720, 400, checks)), 360));
    ASSERT_EQ(halved.width, 360u);
    ASSERT_EQ(halved.height, 200u);
    // The odd steps land on odd and even rows and columns alike without checking every pixel.
    for (unsigned y = 0; y < halved.height; y += 17) {
        for (unsigned x = 0; x < halved.width; x += 13) {
            EXPECT_EQ(pixel(halved, x, y)[0], 100) << x << "," << y;
            // Green is 255 or 55 in the source, which averages 155.
            EXPECT_EQ(pixel(halved, x, y)[1], 155) << x << "," << y;
            EXPECT_EQ(pixel(halved, x, y)[2], 40) << x << "," << y;
        }
    }
    // Columns of red 0, 60, 120, 180, three each, 12 to 5: each thumbnail
    // pixel covers 2.4 source columns, some of them in part.
    const pc::RgbImage uneven =
        host::rgb_image_of(*host::thumbnail_lines(host::image_lines(image_of(12, 6, columns_of_three)), 5));
    ASSERT_EQ(uneven.width, 5u);
    // 6 * 5 / 12 is 2.5, which rounds up to 3. Red does not change down a column, so the rows
    // covered have no effect on the values below.
    ASSERT_EQ(uneven.height, 3u) << "as much less high, rounded";
    EXPECT_EQ(pixel(uneven, 0, 0)[0], 0);   // 0 to 2.4: all red 0
    EXPECT_EQ(pixel(uneven, 1, 0)[0], 45);  // 2.4 to 4.8: 0.6 of 0, 1.8 of 60
    EXPECT_EQ(pixel(uneven, 2, 1)[0], 90);  // 4.8 to 7.2: 1.2 of 60, 1.2 of 120
    EXPECT_EQ(pixel(uneven, 2, 1)[1], 165); // green is 255 less red
    EXPECT_EQ(pixel(uneven, 4, 2)[0], 180); // 9.6 to 12: all 180
}

TEST(PictureLines, a_thumbnail_never_makes_a_picture_bigger)
{
    auto lines = host::thumbnail_lines(host::image_lines(image_of(40, 10, checks)), 400);
    EXPECT_EQ(lines->width(), 40u);
    EXPECT_EQ(lines->height(), 10u);
}

struct ReadPng {
    unsigned width = 0;
    unsigned height = 0;
    int bit_depth = 0;
    int colour_type = 0;
    std::vector<uint8_t> rgb;
};

ReadPng read_png(const std::string& bytes)
{
    ReadPng read;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    EXPECT_NE(png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()), 0) << png.message;
    // Asking for RGB makes libpng expand palette pictures too, so every case compares as plain
    // pixels. The format has to be set before PNG_IMAGE_SIZE, which works from it.
    png.format = PNG_FORMAT_RGB;
    read.width = png.width;
    read.height = png.height;
    read.rgb.resize(PNG_IMAGE_SIZE(png));
    EXPECT_NE(png_image_finish_read(&png, nullptr, read.rgb.data(), 0, nullptr), 0) << png.message;
    // IHDR: width, height, then bit depth and colour type.
    read.bit_depth = static_cast<uint8_t>(bytes[24]);
    // The signature takes 8 bytes and the chunk's length and type 8 more, so the width is at 16,
    // the height at 20 and these two at 24 and 25.
    read.colour_type = static_cast<uint8_t>(bytes[25]);
    return read;
}

TEST(Png, a_picture_comes_back_from_its_png_pixel_for_pixel_in_the_fewest_bits)
{
    struct Case {
        const char* name;
        pc::RgbImage image;
        int bit_depth;
        int colour_type;
    };
    // Two neighbours share a blue but differ in red: pixels 0 and 1 both get blue 0, with red 0
    // and 200. That makes 300 colours, more than a PNG palette can hold.
    pc::RgbImage many_colours = image_of(300, 3, checks);
    for (size_t i = 0; i < many_colours.rgb.size(); i += 3)
        many_colours.rgb[i + 2] = static_cast<uint8_t>(i / 3 % 300 / 2); // 150 blues over two reds
    // The palette cases hold exactly 2, 4, 16 and 256 colours, the most that 1, 2, 4 and 8 bits
    // can number. The odd widths leave the last byte of a row partly used: 33 pixels at 1 bit fill
    // four bytes and one bit of a fifth.
    const Case cases[] = {
        {"two colours", image_of(33, 7, checks), 1, PNG_COLOR_TYPE_PALETTE},
        {"four colours", image_of(31, 9, columns_of_three), 2, PNG_COLOR_TYPE_PALETTE},
        {"sixteen colours, an odd number of pixels across",
         image_of(17, 5, [](unsigned x, unsigned) { return static_cast<uint8_t>(x % 16 * 16); }), 4,
         PNG_COLOR_TYPE_PALETTE},
        {"256 colours", image_of(256, 2, [](unsigned x, unsigned) { return static_cast<uint8_t>(x); }), 8,
         PNG_COLOR_TYPE_PALETTE},
        {"more than 256 colours", many_colours, 8, PNG_COLOR_TYPE_RGB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = host::image_lines(c.image);
        std::string bytes;
        std::string error;
        ASSERT_TRUE(host::encode_png(*lines, host::art_compression(), bytes, error)) << error;
        const ReadPng read = read_png(bytes);
        EXPECT_EQ(read.width, c.image.width);
        EXPECT_EQ(read.height, c.image.height);
        EXPECT_EQ(read.bit_depth, c.bit_depth);
        EXPECT_EQ(read.colour_type, c.colour_type);
        EXPECT_TRUE(read.rgb == c.image.rgb);
    }
}

// A whole page keeps its 16 colours: 4 bits a pixel.
TEST(Png, a_page_is_written_with_its_palette_at_four_bits_a_pixel)
{
    // The attribute is in the high byte, so cell 1Fh is 1FB1h. 2400 cells go through all 256
    // attributes more than nine times.
    std::vector<uint16_t> cells;
    for (unsigned i = 0; i < 80 * 30; ++i)
        cells.push_back(static_cast<uint16_t>(0xB1 | (i % 256) << 8));
    const pc::TextPage page = pc::page_in_rom_font(80, 30, cells, 16, true);
    auto lines = host::page_lines(page);
    std::string bytes;
    std::string error;
    ASSERT_TRUE(host::encode_png(*lines, host::art_compression(), bytes, error)) << error;
    const ReadPng read = read_png(bytes);
    EXPECT_EQ(read.bit_depth, 4);
    EXPECT_EQ(read.colour_type, PNG_COLOR_TYPE_PALETTE);
    EXPECT_TRUE(read.rgb == pc::render_page(page).rgb);
}

} // namespace

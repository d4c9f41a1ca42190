#include "content_source.h"

namespace cellview::ansi2image {
namespace {

constexpr size_t BYTES_PER_LINE = 16;

} // namespace

std::string content_image_source(const std::vector<uint8_t>& image)
{
    constexpr char DIGITS[] = "0123456789abcdef";
    std::string source = "// Made by ansi2image from the menu and page art in src/content; do not edit.\n"
                         "#include \"content/content_image.h\"\n"
                         "\n"
                         "namespace cellview {\n"
                         "\n"
                         "alignas(16) extern const uint8_t content_image[" +
                         std::to_string(image.size()) + "] = {\n";
    for (size_t i = 0; i < image.size(); ++i) {
        source += i % BYTES_PER_LINE == 0 ? "    " : " ";
        source += {'0', 'x', DIGITS[image[i] >> 4], DIGITS[image[i] & 0x0F], ','};
        if (i % BYTES_PER_LINE == BYTES_PER_LINE - 1 || i + 1 == image.size()) source += '\n';
    }
    source += "};\n"
              "\n"
              "static_assert(sizeof(content_image) == CONTENT_IMAGE_BYTES,\n"
              "              \"the art was converted for another item table\");\n"
              "\n"
              "} // namespace cellview\n";
    return source;
}

} // namespace cellview::ansi2image

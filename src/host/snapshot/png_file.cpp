#include "host/snapshot/png_file.h"

#include "output_file/output_file.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace host {

// Made in memory and written as any output file is: libpng's own file
// writer removes its path when a write fails, whatever the path was.
bool write_png(const std::string& path, const pc::RgbImage& image, std::string& error)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGB;
    const png_int_32 row_stride = static_cast<png_int_32>(image.width * 3);
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&png, nullptr, &size, 0, image.rgb.data(), row_stride, nullptr) == 0) {
        error = path + ": cannot be made: " + png.message;
        png_image_free(&png);
        return false;
    }
    std::vector<char> bytes(size);
    if (png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgb.data(), row_stride, nullptr) == 0) {
        error = path + ": cannot be made: " + png.message;
        png_image_free(&png);
        return false;
    }
    return cellview::write_output_file(path, std::string_view(bytes.data(), size), error);
}

} // namespace host

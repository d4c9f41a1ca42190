#include "host/snapshot/png_file.h"

#include <png.h>

#include <cstring>

namespace host {

bool write_png(const std::string& path, const pc::RgbImage& image, std::string& error)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGB;
    const png_int_32 row_stride = static_cast<png_int_32>(image.width * 3);
    if (png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), row_stride, nullptr) == 0) {
        error = path + ": cannot be written: " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

} // namespace host

/*
 * Decodes through libpng's simplified API, header first and then pixels, and fills the result only
 * after both succeed.
 */
#include "png_reader.h"

#include <png.h>

PngPicture readPng(const std::string& path) {
    PngPicture out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return out;
    }
    image.format = PNG_FORMAT_RGBA;
    // The size depends on the format set above: four bytes a pixel.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return out;
    }
    out.width  = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba   = std::move(pixels);
    return out;
}

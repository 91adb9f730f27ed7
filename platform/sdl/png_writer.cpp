/*
 * Encodes a picture as 8-bit RGBA with libpng into a sibling .part file and renames it onto the
 * target once it is written and closed. After the file has been opened, a failure leads to the
 * cleanup at the end, which removes the .part file.
 */
#include "platform/sdl/png_writer.h"

#include <cstdio>
#include <filesystem>
#include <png.h>

namespace korvane::sdl {

bool writePng(const std::string& path, const platform::Picture& image) {
    if (image.empty()) {
        return false;
    }
    // Written beside the target and renamed, so a reader never sees half a picture.
    const std::string temp = path + ".part";
    std::FILE* file        = std::fopen(temp.c_str(), "wb");
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info  = png ? png_create_info_struct(png) : nullptr;
    volatile bool written = false;  // survives libpng's longjmp on error
    // libpng reports an error by jumping back here with a non-zero value, which skips the block,
    // so the structs are still freed and the file closed.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                     static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 3);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y) {
            png_write_row(png, const_cast<png_bytep>(image.at(0, y)));
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose stands first so that it runs even when written is false; its flush can also fail, for
    // instance on a full disk.
    bool ok = std::fclose(file) == 0 && written;
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(temp, ec);
    }
    return ok;
}

}  // namespace korvane::sdl

/*
 * Writes a pixel buffer as an 8-bit RGBA PNG file through libpng, returning false when the input
 * is empty or the file cannot be opened, written or closed.
 */
#include "guikit/png_export.h"

#include <cstdio>
#include <png.h>
#include <vector>

namespace guikit {

bool writePngRgba(const std::string& path, const unsigned char* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // libpng reports errors by a longjmp back to this setjmp, which then returns nonzero and
    // leaves ok false.
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Each row is width * 4 bytes, written from top to bottom.
        for (int y = 0; y < height; ++y) png_write_row(png, rgba + std::size_t(y) * width * 4);
        png_write_end(png, nullptr);
        ok = true;
    }
    // This runs on both the success and the error path, so the libpng structures are always
    // released.
    png_destroy_write_struct(&png, &info);
    // A failed close, for example one whose buffered data cannot be flushed, also fails the write.
    return std::fclose(file) == 0 && ok;
}

bool writePng(const std::string& path, const PixelBuffer& image) {
    const std::vector<std::uint8_t> rgba = image.toRgba();
    return writePngRgba(path, rgba.data(), image.width, image.height);
}

}  // namespace guikit

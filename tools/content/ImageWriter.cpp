/*
 * Encodes 8-bit RGBA pixels as PNG or JPEG into a byte vector, without touching a file. PNG keeps
 * the alpha, and libpng delivers its output in pieces through a callback. JPEG blends the pixels
 * onto a background first, then compresses into a buffer allocated by libjpeg, which is copied and
 * freed.
 */
#include "ImageWriter.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <cstdio>

#include <stdexcept>

namespace velloran::content {

std::vector<uint8_t> encodePng(const Pixels& pixels) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) throw std::runtime_error("cannot start the PNG encoder");
    // libpng reports an error by jumping back to this point, where setjmp() then returns non-zero.
    // It must be set before the writing calls below, which rely on it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed");
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* buffer = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            buffer->insert(buffer->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width), static_cast<png_uint_32>(pixels.height),
                 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pixels.height; ++y) {
        // Rows are packed without padding, 4 bytes a pixel: at width 10, row 2 starts at byte 80.
        png_write_row(png,
                      const_cast<png_bytep>(&pixels.rgba[static_cast<std::size_t>(y) * pixels.width * 4]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> encodeJpeg(const Pixels& pixels, int quality, uint32_t background) {
    std::vector<uint8_t> rgb(static_cast<std::size_t>(pixels.width) * pixels.height * 3);
    const double br = (background >> 16) & 0xFF;
    const double bg = (background >> 8) & 0xFF;
    const double bb = background & 0xFF;
    for (std::size_t i = 0, n = static_cast<std::size_t>(pixels.width) * pixels.height; i < n; ++i) {
        const double a = pixels.rgba[i * 4 + 3] / 255.0;
        // Weights colour and background by alpha; adding 0.5 makes the cast round to nearest. A
        // channel of 200 at alpha 128 over black gives 100.39, stored as 100.
        rgb[i * 3 + 0] = static_cast<uint8_t>(pixels.rgba[i * 4 + 0] * a + br * (1 - a) + 0.5);
        rgb[i * 3 + 1] = static_cast<uint8_t>(pixels.rgba[i * 4 + 1] * a + bg * (1 - a) + 0.5);
        rgb[i * 3 + 2] = static_cast<uint8_t>(pixels.rgba[i * 4 + 2] * a + bb * (1 - a) + 0.5);
    }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // The error manager has to be in place before jpeg_create_compress(), which reports through
    // it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(pixels.width);
    cinfo.image_height = static_cast<JDIMENSION>(pixels.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also reset the quality, so
    // jpeg_set_quality() comes after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &rgb[static_cast<std::size_t>(cinfo.next_scanline) * pixels.width * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // `buffer` and `size` are final only once jpeg_finish_compress() has run.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);  // NOLINT: jpeg_mem_dest allocates with malloc
    return out;
}

}  // namespace velloran::content

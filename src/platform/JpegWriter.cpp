/*
 * Encodes a bitmap as an in-memory JPEG with libjpeg by first packing its pixels into RGB rows.
 * Fatal library errors reach OnJpegError, which formats the message and longjmps back to the
 * setjmp in EncodeJpeg. That branch destroys the compressor, frees the output buffer and throws
 * EInvalidGraphicOperation.
 */
#include "platform/JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

// Mgr must stay the first member, because OnJpegError casts the library's error pointer back to
// the whole struct.
struct TJpegError {
    jpeg_error_mgr Mgr;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

// The library's errors end the encoding here instead of ending the program.
[[noreturn]] void OnJpegError(j_common_ptr info)
{
    auto* e = reinterpret_cast<TJpegError*>(info->err);
    (*info->err->format_message)(info, e->Message);
    std::longjmp(e->Jump, 1);
}

} // namespace

std::string EncodeJpeg(const TBitmap& Bitmap, int Quality)
{
    const int w = Bitmap.Width(), h = Bitmap.Height();
    if (w <= 0 || h <= 0) return {};
    // The rows as RGB before the encoder starts (nothing of ours may need
    // unwinding after a jump out of it).
    std::vector<unsigned char> rgb(std::size_t(w) * std::size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TColor c = Bitmap.Pixel(x, y);
            unsigned char* p = &rgb[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3];
            // TColor holds red in the low byte, then green, then blue: 0x00336699 gives R 0x99, G
            // 0x66, B 0x33.
            p[0] = static_cast<unsigned char>(c & 0xFF);
            p[1] = static_cast<unsigned char>((c >> 8) & 0xFF);
            p[2] = static_cast<unsigned char>((c >> 16) & 0xFF);
        }

    jpeg_compress_struct info{};
    TJpegError err{};
    // jpeg_mem_dest allocates the output buffer with malloc, so it is released with std::free on
    // both paths.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    info.err = jpeg_std_error(&err.Mgr);
    err.Mgr.error_exit = OnJpegError;
    // setjmp returns nonzero only when OnJpegError jumps back here.
    if (setjmp(err.Jump)) {
        jpeg_destroy_compress(&info);
        std::free(out);
        throw EInvalidGraphicOperation(std::string("JPEG encoding failed: ") + err.Message);
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality is clamped to 0..100, and TRUE forces baseline-compatible quantization tables.
    jpeg_set_quality(&info, Quality < 0 ? 0 : Quality > 100 ? 100 : Quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Feeds one row at a time, taken from the buffer at the row next_scanline names.
        JSAMPROW row = &rgb[std::size_t(info.next_scanline) * std::size_t(w) * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied out before the buffer is freed.
    std::string bytes(reinterpret_cast<const char*>(out), outSize);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

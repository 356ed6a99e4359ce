/*
 * Encodes pixel buffers in memory: JPEG through JpegFile, PNG through libpng into a growing byte
 * vector. pngData holds the libpng structs, the buffer lock and the result, while writeRows makes
 * the calls that can fail. An error there jumps back into writeRows, which returns false, so
 * pngData unlocks and frees on both outcomes.
 */
#include "ImageEncoding.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>

#include "JpegFile.h"

namespace {

void appendTo(png_structp png, png_bytep bytes, png_size_t count) {
  auto* data = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  data->insert(data->end(), bytes, bytes + count);
}
void flushNothing(png_structp) {}
void quiet(png_structp, png_const_charp) {}
// libpng does not allow its error handler to return; the 1 makes setjmp in writeRows yield
// nonzero.
void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Outside pngData, whose frame libpng's longjmp leaves.
bool writeRows(png_structp png, png_infop info, const PixelBuffer& buffer, std::vector<std::uint8_t>& data) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &data, appendTo, flushNothing);
  // Made for speed, not size: heat maps and shared pictures are written
  // while someone waits, and read back only by viewers.
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_compression_strategy(png, Z_RLE);
  // Sub stores each byte's difference from the pixel to its left, so flat areas become runs of
  // zeros, which Z_RLE packs well.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, png_uint_32(buffer.width()), png_uint_32(buffer.height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The fourth byte of each pixel (alpha, always opaque here) is left out.
  if (buffer.format() == PixelFormat::BGRA32) {
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    // Here the byte to skip comes first: X, R, G, B in memory is written as R, G, B.
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
  }
  for (int y = 0; y < buffer.height(); ++y) png_write_row(png, buffer.row(y));
  png_write_end(png, info);
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> jpegData(const PixelBuffer& buffer, double compressionQuality) {
  // Rounded, not truncated: 0.29 * 100 falls just below 29 in a double and would otherwise become
  // 28.
  return JpegFile::encode(buffer, static_cast<int>(std::lround(std::clamp(compressionQuality, 0.0, 1.0) * 100)));
}

std::optional<std::vector<std::uint8_t>> pngData(const PixelBuffer& buffer) {
  if (buffer.width() <= 0 || buffer.height() <= 0) return std::nullopt;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, quiet);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  std::vector<std::uint8_t> data;
  buffer.lockBaseAddress();
  const bool written = info && writeRows(png, info, buffer, data);
  buffer.unlockBaseAddress();
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // After a failure data may hold part of a file, so it is discarded.
  if (!written) return std::nullopt;
  return data;
}

#include "JpegFile.h"

// libjpeg's header needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return; it jumps back to the call that started the work. The frames it
// leaves hold nothing with a destructor.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf back;
};

void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->back, 1); }
// Warnings (a file that ends early, a wrong marker) go nowhere: the
// picture is still what libjpeg could make of it.
void quiet(j_common_ptr) {}

void installErrors(ErrorManager& errors, j_common_ptr info) {
  info->err = jpeg_std_error(&errors.base);
  errors.base.error_exit = jumpBack;
  errors.base.output_message = quiet;
}

// Adobe's CMYK JPEGs store inverted samples; the conversion below is the
// one OpenCV used, so a CMYK photo reads as it always did.
void cmykToBgra(const std::uint8_t* cmyk, std::uint8_t* bgra, std::uint32_t width) {
  for (std::uint32_t x = 0; x < width; ++x, cmyk += 4, bgra += 4) {
    const int k = cmyk[3];
    bgra[2] = std::uint8_t(k - ((255 - cmyk[0]) * k >> 8));
    bgra[1] = std::uint8_t(k - ((255 - cmyk[1]) * k >> 8));
    bgra[0] = std::uint8_t(k - ((255 - cmyk[2]) * k >> 8));
    bgra[3] = 255;
  }
}

// Kept out of decode() so that nothing there lives across the longjmp.
bool decodeInto(jpeg_decompress_struct& info, ErrorManager& errors, std::span<const std::uint8_t> data, unsigned scale,
                std::shared_ptr<PixelBuffer>& out, std::vector<std::uint8_t>& row) {
  if (setjmp(errors.back)) return false;
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  info.scale_num = 1;
  info.scale_denom = scale;
  const bool cmyk = info.num_components == 4;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  out = PixelBuffer::create(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                            PixelFormat::BGRA32);
  if (!out) return false;
  if (cmyk) row.resize(std::size_t(info.output_width) * 4);
  while (info.output_scanline < info.output_height) {
    std::uint8_t* target = out->row(static_cast<int>(info.output_scanline));
    JSAMPROW rows[1] = {cmyk ? row.data() : target};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) return false;
    if (cmyk) cmykToBgra(row.data(), target, info.output_width);
  }
  jpeg_finish_decompress(&info);
  return true;
}

bool encodeFrom(jpeg_compress_struct& info, ErrorManager& errors, const PixelBuffer& buffer, int quality,
                unsigned char*& bytes, unsigned long& length) {
  if (setjmp(errors.back)) return false;
  jpeg_mem_dest(&info, &bytes, &length);
  info.image_width = static_cast<JDIMENSION>(buffer.width());
  info.image_height = static_cast<JDIMENSION>(buffer.height());
  info.input_components = 4;
  info.in_color_space = buffer.format() == PixelFormat::BGRA32 ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {const_cast<std::uint8_t*>(buffer.row(static_cast<int>(info.next_scanline)))};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

namespace JpegFile {

std::optional<Size> size(std::span<const std::uint8_t> data) {
  jpeg_decompress_struct info{};
  ErrorManager errors;
  installErrors(errors, reinterpret_cast<j_common_ptr>(&info));
  jpeg_create_decompress(&info);
  std::optional<Size> result;
  if (!setjmp(errors.back)) {
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) result = Size{info.image_width, info.image_height};
  }
  jpeg_destroy_decompress(&info);
  return result;
}

Result<std::shared_ptr<PixelBuffer>> decode(std::span<const std::uint8_t> data, unsigned scale) {
  if (data.empty()) return Error{Error::Kind::invalidData, "corrupt or truncated picture"};
  jpeg_decompress_struct info{};
  ErrorManager errors;
  installErrors(errors, reinterpret_cast<j_common_ptr>(&info));
  jpeg_create_decompress(&info);
  std::shared_ptr<PixelBuffer> out;
  std::vector<std::uint8_t> row;
  const bool decoded = decodeInto(info, errors, data, std::clamp(scale, 1u, 8u), out, row);
  jpeg_destroy_decompress(&info);
  if (!decoded || !out) return Error{Error::Kind::invalidData, "corrupt or truncated picture"};
  return out;
}

std::optional<std::vector<std::uint8_t>> encode(const PixelBuffer& buffer, int quality) {
  if (buffer.width() <= 0 || buffer.height() <= 0) return std::nullopt;
  jpeg_compress_struct info{};
  ErrorManager errors;
  installErrors(errors, reinterpret_cast<j_common_ptr>(&info));
  jpeg_create_compress(&info);
  unsigned char* bytes = nullptr;
  unsigned long length = 0;
  buffer.lockBaseAddress();
  const bool encoded = encodeFrom(info, errors, buffer, std::clamp(quality, 0, 100), bytes, length);
  buffer.unlockBaseAddress();
  jpeg_destroy_compress(&info);
  std::optional<std::vector<std::uint8_t>> data;
  if (encoded && bytes) data.emplace(bytes, bytes + length);
  std::free(bytes);
  return data;
}

}  // namespace JpegFile

/*
 * Reads the picture's header first, so that animations are refused before any allocation and
 * libwebp can decode straight into a buffer of the right size.
 */
#include "WebpFile.h"

#include <webp/decode.h>

namespace WebpFile {

Result<std::shared_ptr<PixelBuffer>> decode(std::span<const std::uint8_t> data) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data.data(), data.size(), &features) != VP8_STATUS_OK || features.width <= 0 ||
      features.height <= 0) {
    return Error{Error::Kind::invalidData, "corrupt or truncated picture"};
  }
  if (features.has_animation) return Error{Error::Kind::invalidData, "an animated WebP is no photo"};
  auto buffer = PixelBuffer::create(features.width, features.height, PixelFormat::BGRA32);
  if (!buffer) return Error{Error::Kind::internal, "out of memory"};
  const std::size_t bytes = buffer->bytesPerRow() * std::size_t(buffer->height());
  // Fails on data cut short after a valid header, which the check above lets through.
  if (!WebPDecodeBGRAInto(data.data(), data.size(), buffer->baseAddress(), bytes, int(buffer->bytesPerRow()))) {
    return Error{Error::Kind::invalidData, "corrupt or truncated picture"};
  }
  // Colours are kept unblended; only the fourth byte of each pixel changes, byte 11 for x = 2.
  // Without alpha, libwebp already writes 255.
  if (features.has_alpha) {
    for (int y = 0; y < buffer->height(); ++y) {
      std::uint8_t* row = buffer->row(y);
      for (int x = 0; x < buffer->width(); ++x) row[x * 4 + 3] = 255;
    }
  }
  return buffer;
}

}  // namespace WebpFile

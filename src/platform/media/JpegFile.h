#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "PixelBuffer.h"
#include "Result.h"

// JPEG files through libjpeg-turbo, with nothing between: decoded straight
// into BGRA rows (shrunk by the decoder's DCT scaling when asked) and
// encoded straight from them. EXIF orientation is the caller's business:
// pixels come out as stored.
//
// Plain functions of their input; usable from any thread.
namespace JpegFile {

// The stored size, read from the frame header without decoding; none for
// data that is no JPEG libjpeg can start on.
struct Size {
  std::uint32_t width = 0, height = 0;
};
std::optional<Size> size(std::span<const std::uint8_t> data);

// BGRA32 of ceil(width / scale) x ceil(height / scale); `scale` is 1, 2, 4
// or 8. `invalidData` for data libjpeg gives up on. A file that ends early
// decodes with its missing part grey, as libjpeg leaves it.
Result<std::shared_ptr<PixelBuffer>> decode(std::span<const std::uint8_t> data, unsigned scale);

// A baseline JPEG (4:2:0, Huffman tables of the standard) of `buffer`
// (BGRA32 or ARGB32) at `quality` 0 to 100; none when it cannot be made.
std::optional<std::vector<std::uint8_t>> encode(const PixelBuffer& buffer, int quality);

}  // namespace JpegFile

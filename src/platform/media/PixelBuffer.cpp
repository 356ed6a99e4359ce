/*
 * Allocates 32-bit pixel memory with padded rows and numbers each buffer for its identity;
 * create() checks the size, the constructor does not.
 */
#include "PixelBuffer.h"

#include <limits>

namespace {

std::uint64_t nextIdentity() {
  static std::atomic<std::uint64_t> next{1};
  // Relaxed order is enough: only the number's uniqueness matters.
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

std::shared_ptr<PixelBuffer> PixelBuffer::create(int width, int height, PixelFormat format) {
  if (width <= 0 || height <= 0) return nullptr;
  constexpr std::size_t kAlignment = 64;
  // Rounds up to a multiple of 64: 17 pixels take 68 bytes, so the row gets 128.
  std::size_t bytesPerRow = (static_cast<std::size_t>(width) * 4 + kAlignment - 1) / kAlignment * kAlignment;
  // Dividing keeps the check itself from overflowing.
  if (static_cast<std::size_t>(height) > std::numeric_limits<std::size_t>::max() / bytesPerRow) return nullptr;
  return std::make_shared<PixelBuffer>(width, height, bytesPerRow, format);
}

PixelBuffer::PixelBuffer(int width, int height, std::size_t bytesPerRow, PixelFormat format)
    : width_(width),
      height_(height),
      bytesPerRow_(bytesPerRow),
      format_(format),
      identity_(nextIdentity()),
      bytes_(bytesPerRow * static_cast<std::size_t>(height)) {}

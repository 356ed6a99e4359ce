// Whole photo files through the decoders, as a picked photo is decoded, and
// drawn as the classifier's input is.

#include <span>

#include "FuzzTargets.h"
#include "PixelBuffer.h"
#include "StillImage.h"

int fuzzImageDecode(const std::uint8_t* data, std::size_t size) {
  auto image = StillImage::fromData(std::span<const std::uint8_t>(data, size));
  if (!image) return 0;
  auto target = PixelBuffer::create(64, 64, PixelFormat::ARGB32);
  if (target) static_cast<void>(image->draw(*target));
  return 0;
}

WOOFSY_FUZZ_MAIN(fuzzImageDecode)

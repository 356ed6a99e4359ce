// Whole photo files through the decoders, as a picked photo is decoded and
// as identify decodes one for a classifier (shrunk while decoded: a PNG row
// by row), and drawn as the classifier's input is.

#include <span>

#include "FuzzTargets.h"
#include "PixelBuffer.h"
#include "StillImage.h"

int fuzzImageDecode(const std::uint8_t* data, std::size_t size) {
  // 16 shrinks every picture of 32 pixels or more on its shorter side.
  for (int smallestSide : {0, 16}) {
    auto image = StillImage::fromData(std::span<const std::uint8_t>(data, size), smallestSide);
    if (!image) continue;
    auto target = PixelBuffer::create(64, 64, PixelFormat::ARGB32);
    if (target) static_cast<void>(image->draw(*target));
  }
  return 0;
}

WOOFSY_FUZZ_MAIN(fuzzImageDecode)

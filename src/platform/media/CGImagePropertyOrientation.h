#pragma once

#include <cstdint>

// How a stored picture must be turned to stand upright. The values are the
// EXIF orientation tag's, so a tag read from a file converts directly.
enum class CGImagePropertyOrientation : std::uint32_t {
  up = 1,
  upMirrored = 2,
  down = 3,
  downMirrored = 4,
  leftMirrored = 5,
  right = 6,
  rightMirrored = 7,
  left = 8,
};

// Whether the upright picture is the stored one with width and height swapped.
constexpr bool swapsDimensions(CGImagePropertyOrientation orientation) {
  return static_cast<std::uint32_t>(orientation) >= 5;
}

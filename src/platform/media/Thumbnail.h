#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "PixelBuffer.h"

// Small pictures kept beside data (the scan history): a JPEG no larger than
// `maxSide` pixels on its longer side, and its pixels back. Safe from any
// thread.

// `buffer` scaled down (never up) to fit `maxSide` and encoded as a baseline
// JPEG at `quality` (0 to 1). None when the buffer cannot be encoded.
std::optional<std::vector<std::uint8_t>> jpegThumbnail(const PixelBuffer& buffer, int maxSide, double quality);

// A JPEG (or PNG) decoded to BGRA32, scaled down to fit `maxSide` when it is
// larger (with the decoder's own reduction where it can). Nullptr for data
// that is no picture.
std::shared_ptr<PixelBuffer> decodeThumbnail(std::span<const std::uint8_t> data, int maxSide);

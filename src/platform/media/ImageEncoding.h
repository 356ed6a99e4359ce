#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "PixelBuffer.h"

// The picture in `buffer` as a baseline JPEG file. `compressionQuality` runs
// from 0 (smallest) to 1 (best); values outside are clamped. None when the
// buffer cannot be encoded. Safe from any thread.
std::optional<std::vector<std::uint8_t>> jpegData(const PixelBuffer& buffer, double compressionQuality);

// The picture as an opaque PNG file; none when it cannot be encoded. Any thread.
std::optional<std::vector<std::uint8_t>> pngData(const PixelBuffer& buffer);

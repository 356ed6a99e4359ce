#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "PixelBuffer.h"
#include "Result.h"

// A PNG decoded row by row and shrunk as it goes: each pixel of the result
// is the mean of a `reduction` x `reduction` block of the picture's (fewer
// at the right and bottom edges), so a 100-megapixel PNG never exists whole
// in memory, only a row of it and the small result. Alpha is dropped, as
// OpenCV drops it for a colour picture; 16-bit samples keep their high byte.
// An interlaced PNG's seven passes add into the result's blocks as they come.
//
// A plain function of its input; usable from any thread.
namespace ReducedPng {

// What decoding holds besides the file's bytes, at most.
std::uint64_t workingBytes(std::uint64_t width, std::uint64_t height, unsigned reduction, bool interlaced);

// BGRA32, ceil(width / reduction) x ceil(height / reduction). `invalidData`
// for a corrupt or truncated PNG.
Result<std::shared_ptr<PixelBuffer>> decode(std::span<const std::uint8_t> data, unsigned reduction);

}  // namespace ReducedPng

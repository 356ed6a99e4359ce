#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "PixelBuffer.h"
#include "Result.h"

// The first picture of a TIFF decoded whole through libtiff's RGBA reader
// (any sample layout, depth or photometric it knows) into BGRA32, opaque,
// in the order the pixels are stored: the orientation tag is the caller's
// to apply, as for every other format. `invalidData` for a corrupt or
// truncated file. Any thread; libtiff's messages are silenced process-wide.
namespace TiffFile {

Result<std::shared_ptr<PixelBuffer>> decode(std::span<const std::uint8_t> data);

}  // namespace TiffFile

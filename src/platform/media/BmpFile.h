#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "PixelBuffer.h"
#include "Result.h"

// Windows bitmaps, read by our own bounded reader into BGRA32, opaque: 1-,
// 4- and 8-bit palettes (also run-length coded), 16-bit (5-5-5 or bit
// fields), 24-bit and 32-bit (plain or bit fields), bottom-up or top-down,
// with any of the info headers (OS/2's 12 bytes up to version 5's 124).
// Every read is checked against the data, so a hostile file fails with
// `invalidData` and never reads past its end. A plain function; any thread.
namespace BmpFile {

Result<std::shared_ptr<PixelBuffer>> decode(std::span<const std::uint8_t> data);

}  // namespace BmpFile

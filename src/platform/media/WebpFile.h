#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "PixelBuffer.h"
#include "Result.h"

// A still WebP decoded whole through libwebp into BGRA32, alpha made opaque
// (a photo is shown and classified without its transparency). `invalidData`
// for a corrupt or truncated file, or an animation. Any thread.
namespace WebpFile {

Result<std::shared_ptr<PixelBuffer>> decode(std::span<const std::uint8_t> data);

}  // namespace WebpFile

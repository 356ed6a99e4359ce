#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "Result.h"

// The bytes of a photo file, read the way every reader of photos (the app's
// picker, woofsy --photo, woofsy-cli identify) must read them: by type first
// (a folder, FIFO or device is refused before a byte is read, and opening
// never blocks), with the file's size capped, and with its header judged on
// a bounded first read before the rest is loaded. Safe from any thread.
namespace ImageFile {

// No photo we accept needs more: 100 megapixels of uncompressed 32-bit BMP
// is 400 MB.
inline constexpr std::uint64_t kMaximumFileBytes = std::uint64_t{512} << 20;
// How much is read to judge the header before the rest.
inline constexpr std::size_t kHeaderReadBytes = std::size_t{64} << 10;

// The whole file, or why not: `cannotOpen` (missing, unreadable, not a
// regular file), `invalidData` (empty, or no supported picture by its
// header), `tooLarge` (the file exceeds kMaximumFileBytes, or its header
// declares more pixels than StillImage accepts).
Result<std::vector<std::uint8_t>> read(const std::filesystem::path& path);

// The same, calling `beforeTheRest` with the bytes read so far (at most
// kHeaderReadBytes) and the file's size once the header has passed and
// before the rest is read: a decoder takes its memory budget there.
Result<std::vector<std::uint8_t>> read(
    const std::filesystem::path& path,
    const std::function<void(std::span<const std::uint8_t> head, std::uint64_t fileBytes)>& beforeTheRest);

}  // namespace ImageFile

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Byte order of one 32-bit pixel in memory.
enum class PixelFormat {
  BGRA32,  // camera frames
  ARGB32,  // still images drawn for classification
};

// A frame or picture in memory, shared between the capture queue, the
// classifier and the screens. Filled once by its producer, read-only after
// that by convention: whoever receives a buffer must not write to it.
// lock/unlock mirror the platform's base-address locking; they only count,
// so tests can see that every lock is paired.
class PixelBuffer {
 public:
  // A zero-filled buffer. Rows are padded to a multiple of 64 bytes, as
  // camera buffers are, so code must use bytesPerRow() and never width * 4.
  // Returns nullptr for a non-positive size or one too large to address.
  static std::shared_ptr<PixelBuffer> create(int width, int height, PixelFormat format);

  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t bytesPerRow() const { return bytesPerRow_; }
  PixelFormat format() const { return format_; }

  void lockBaseAddress() const { ++locks_; }
  void unlockBaseAddress() const { --locks_; }
  int lockCount() const { return locks_; }
  // Tells buffers apart for as long as the process runs: unlike an address,
  // never taken again by a buffer made after this one is gone.
  std::uint64_t identity() const { return identity_; }

  std::uint8_t* baseAddress() { return bytes_.data(); }
  const std::uint8_t* baseAddress() const { return bytes_.data(); }
  std::uint8_t* row(int y) { return bytes_.data() + static_cast<std::size_t>(y) * bytesPerRow_; }
  const std::uint8_t* row(int y) const { return bytes_.data() + static_cast<std::size_t>(y) * bytesPerRow_; }

  PixelBuffer(int width, int height, std::size_t bytesPerRow, PixelFormat format);

 private:
  int width_;
  int height_;
  std::size_t bytesPerRow_;
  PixelFormat format_;
  mutable std::atomic<int> locks_{0};
  std::uint64_t identity_;
  std::vector<std::uint8_t> bytes_;
};

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CaptureDevice.h"
#include "PacedFrameSource.h"

// A frame source that paints its frames: frame i is painter(i), shown at
// i / framesPerSecond seconds. Ends after `frameCount` frames when given.
class SyntheticFrameSource final : public PacedFrameSource {
 public:
  using Painter = std::function<std::shared_ptr<PixelBuffer>(std::int64_t index)>;

  SyntheticFrameSource(FramePacing pacing, int framesPerSecond, std::optional<std::int64_t> frameCount,
                       Painter painter);
  ~SyntheticFrameSource() override;

  // How many frames were handed out so far (any thread).
  std::int64_t framesProduced() const { return produced_.load(); }

  // A small BGRA frame of one grey level.
  static std::shared_ptr<PixelBuffer> solidFrame(int width, int height, std::uint8_t level);

 protected:
  Result<std::optional<Frame>> nextFrame() override;

 private:
  const int framesPerSecond_;
  const std::optional<std::int64_t> frameCount_;
  const Painter painter_;
  std::atomic<std::int64_t> produced_{0};
};

// Offers one camera to device discovery while it lives.
class ScopedCamera {
 public:
  ScopedCamera(CaptureDeviceType type, CaptureDevicePosition position, CaptureDevice::SourceOpener opener);
  // The back wide-angle camera, opened by `opener`.
  explicit ScopedCamera(CaptureDevice::SourceOpener opener);
  ~ScopedCamera();
  ScopedCamera(const ScopedCamera&) = delete;
  ScopedCamera& operator=(const ScopedCamera&) = delete;

 private:
  int token_;
};

/*
 * Supplies painted frames one at a time to the paced base class, and lists a synthetic camera with
 * device discovery for a scope's lifetime. The counter produced_ is both the next frame's index
 * and the number handed out.
 */
#include "SyntheticFrameSource.h"

#include <cstring>

SyntheticFrameSource::SyntheticFrameSource(FramePacing pacing, int framesPerSecond,
                                           std::optional<std::int64_t> frameCount, Painter painter)
    : PacedFrameSource(pacing), framesPerSecond_(framesPerSecond), frameCount_(frameCount), painter_(std::move(painter)) {}

// Must stop here: after this destructor painter_ is gone and nextFrame() no longer dispatches to
// this class.
SyntheticFrameSource::~SyntheticFrameSource() { stop(); }

std::shared_ptr<PixelBuffer> SyntheticFrameSource::solidFrame(int width, int height, std::uint8_t level) {
  auto frame = PixelBuffer::create(width, height, PixelFormat::BGRA32);
  // Fills alpha and any row padding too, so level 128 gives four bytes of 128 per pixel.
  std::memset(frame->baseAddress(), level, frame->bytesPerRow() * static_cast<std::size_t>(height));
  return frame;
}

Result<std::optional<PacedFrameSource::Frame>> SyntheticFrameSource::nextFrame() {
  std::int64_t index = produced_.load();
  // An empty optional ends the stream: a frameCount_ of 3 yields indexes 0, 1 and 2.
  if (frameCount_ && index >= *frameCount_) return std::optional<Frame>();
  Frame frame{painter_(index), MediaTime::make(index, framesPerSecond_)};
  // Load and store are separate steps, so calls must not overlap.
  produced_.store(index + 1);
  return std::optional<Frame>(std::move(frame));
}

ScopedCamera::ScopedCamera(CaptureDeviceType type, CaptureDevicePosition position, CaptureDevice::SourceOpener opener) {
  auto device = std::make_shared<CaptureDevice>("synthetic", "Synthetic camera", type, position, std::move(opener));
  token_ = CaptureDevice::addDeviceProvider([device] { return std::vector<std::shared_ptr<CaptureDevice>>{device}; });
}

ScopedCamera::ScopedCamera(CaptureDevice::SourceOpener opener)
    : ScopedCamera(CaptureDeviceType::BuiltInWideAngleCamera, CaptureDevicePosition::Back, std::move(opener)) {}

ScopedCamera::~ScopedCamera() { CaptureDevice::removeDeviceProvider(token_); }

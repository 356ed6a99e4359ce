#pragma once

#include <memory>
#include <string>

#include "CaptureDevice.h"
#include "FrameSource.h"
#include "Result.h"

// A camera opened for a capture session. Creating it opens the camera, which
// can fail (the camera is gone, busy, or the file unreadable). Owned by
// whoever created it and by the session it was added to.
class CaptureDeviceInput {
 public:
  // The opened camera, or why it could not be opened.
  static Result<std::shared_ptr<CaptureDeviceInput>> create(std::shared_ptr<CaptureDevice> device);

  const std::shared_ptr<CaptureDevice>& device() const { return device_; }
  // The camera's frames; started and stopped by the session.
  const std::shared_ptr<FrameSource>& source() const { return source_; }

  CaptureDeviceInput(std::shared_ptr<CaptureDevice> device, std::shared_ptr<FrameSource> source)
      : device_(std::move(device)), source_(std::move(source)) {}

 private:
  std::shared_ptr<CaptureDevice> device_;
  std::shared_ptr<FrameSource> source_;
};

#pragma once

#include <memory>
#include <string>

#include "CaptureDevice.h"
#include "FrameSource.h"

// A camera opened for a capture session. Creating it opens the camera, which
// can fail (the camera is gone, busy, or the file unreadable). Owned by
// whoever created it and by the session it was added to.
class CaptureDeviceInput {
 public:
  // nullptr with `error` (when given) describing why the camera could not be opened.
  static std::shared_ptr<CaptureDeviceInput> create(std::shared_ptr<CaptureDevice> device,
                                                    std::string* error = nullptr);

  const std::shared_ptr<CaptureDevice>& device() const { return device_; }
  // The camera's frames; started and stopped by the session.
  const std::shared_ptr<FrameSource>& source() const { return source_; }

  CaptureDeviceInput(std::shared_ptr<CaptureDevice> device, std::shared_ptr<FrameSource> source)
      : device_(std::move(device)), source_(std::move(source)) {}

 private:
  std::shared_ptr<CaptureDevice> device_;
  std::shared_ptr<FrameSource> source_;
};

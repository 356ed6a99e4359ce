/*
 * Opens a device's frame source and wraps both as an input, passing on the reason when the opening
 * fails.
 */
#include "CaptureDeviceInput.h"

Result<std::shared_ptr<CaptureDeviceInput>> CaptureDeviceInput::create(std::shared_ptr<CaptureDevice> device) {
  if (!device) return Error{Error::Kind::cannotOpen, "no capture device"};
  auto source = device->openFrameSource();
  if (!source) return source.error();
  return std::make_shared<CaptureDeviceInput>(std::move(device), std::shared_ptr<FrameSource>(std::move(source).value()));
}

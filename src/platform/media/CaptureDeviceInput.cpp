#include "CaptureDeviceInput.h"

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::create(std::shared_ptr<CaptureDevice> device,
                                                               std::string* error) {
  std::string why;
  if (!device) {
    why = "no capture device";
  } else if (std::shared_ptr<FrameSource> source = device->openFrameSource(why)) {
    return std::make_shared<CaptureDeviceInput>(std::move(device), std::move(source));
  }
  if (error) *error = why;
  return nullptr;
}

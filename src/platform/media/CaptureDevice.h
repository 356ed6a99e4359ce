#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CaptureTypes.h"
#include "FrameSource.h"
#include "PacedFrameSource.h"

// A camera the machine offers, found through device discovery. A device only
// describes the camera; its frames flow once a CaptureDeviceInput opened it
// and a running CaptureSession pulls them.
//
// Discovery asks, in this order:
//  1. the file camera: a video file standing in for the camera, set by
//     setFileCamera() or, failing that, by $WOOFSY_CAMERA (looping, real time);
//     it is the back wide-angle camera;
//  2. the device providers installed at start-up (the app installs its Qt
//     Multimedia cameras), in the order they were installed.
// With neither there is no camera at all.
//
// Discovery runs on the main thread; devices are immutable and may be shared.
class CaptureDevice {
 public:
  // Opens the camera behind a device, or says why it cannot. Called when an
  // input is created.
  using SourceOpener = std::function<Result<std::unique_ptr<FrameSource>>()>;
  // Lists the cameras one kind of backend offers right now.
  using DeviceProvider = std::function<std::vector<std::shared_ptr<CaptureDevice>>()>;

  struct FileCamera {
    std::string path;
    FramePacing pacing = FramePacing::RealTime;
    bool loops = true;
  };

  CaptureDevice(std::string uniqueID, std::string localizedName, CaptureDeviceType deviceType,
                CaptureDevicePosition position, SourceOpener opener);

  // The first device of that type and position that has the media type, or nullptr.
  static std::shared_ptr<CaptureDevice> defaultDevice(CaptureDeviceType deviceType, MediaType mediaType,
                                                      CaptureDevicePosition position);
  // Every device, in discovery order.
  static std::vector<std::shared_ptr<CaptureDevice>> devices();

  // Installs a provider; returns a token for removeDeviceProvider.
  static int addDeviceProvider(DeviceProvider provider);
  static void removeDeviceProvider(int token);

  // Makes `camera` the file camera in place of $WOOFSY_CAMERA; std::nullopt
  // goes back to the environment.
  static void setFileCamera(std::optional<FileCamera> camera);
  // The file camera in effect, if any.
  static std::optional<FileCamera> fileCamera();

  const std::string& uniqueID() const { return uniqueID_; }
  const std::string& localizedName() const { return localizedName_; }
  CaptureDeviceType deviceType() const { return deviceType_; }
  CaptureDevicePosition position() const { return position_; }
  bool hasMediaType(MediaType mediaType) const { return mediaType == MediaType::Video; }

  // Opens the camera for an input; see SourceOpener.
  Result<std::unique_ptr<FrameSource>> openFrameSource() const;

 private:
  std::string uniqueID_;
  std::string localizedName_;
  CaptureDeviceType deviceType_;
  CaptureDevicePosition position_;
  SourceOpener opener_;
};

/*
 * Finds the cameras and opens them. A process-wide registry, guarded by one mutex, holds the
 * installed providers and an optional file camera; a lookup builds the device list afresh from it,
 * and a device carries the function that later opens its frames. The file camera comes first in
 * that list, so it wins a default lookup over a provider's camera of the same type and position.
 */
#include "CaptureDevice.h"

#include <cstdlib>
#include <mutex>
#include <utility>

#include "VideoFileFrameSource.h"

namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::pair<int, CaptureDevice::DeviceProvider>> providers;
  // Counts up and is not reset, so the token of a removed provider does not come to name another.
  int nextToken = 1;
  std::optional<CaptureDevice::FileCamera> fileCamera;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

std::shared_ptr<CaptureDevice> fileCameraDevice(const CaptureDevice::FileCamera& camera) {
  // Copies the camera settings, since the device may be opened long after the file camera was
  // changed. The file is opened only when this runs, so a bad path shows up then and not during
  // discovery.
  auto opener = [camera]() -> Result<std::unique_ptr<FrameSource>> {
    auto source = VideoFileFrameSource::open(camera.path, {camera.pacing, camera.loops});
    if (!source) return source.error();
    return std::unique_ptr<FrameSource>(std::move(source).value());
  };
  return std::make_shared<CaptureDevice>("file:" + camera.path, "Video file " + camera.path,
                                         CaptureDeviceType::BuiltInWideAngleCamera, CaptureDevicePosition::Back,
                                         std::move(opener));
}

}  // namespace

CaptureDevice::CaptureDevice(std::string uniqueID, std::string localizedName, CaptureDeviceType deviceType,
                             CaptureDevicePosition position, SourceOpener opener)
    : uniqueID_(std::move(uniqueID)),
      localizedName_(std::move(localizedName)),
      deviceType_(deviceType),
      position_(position),
      opener_(std::move(opener)) {}

std::shared_ptr<CaptureDevice> CaptureDevice::defaultDevice(CaptureDeviceType deviceType, MediaType mediaType,
                                                            CaptureDevicePosition position) {
  for (auto& device : devices()) {
    if (device->deviceType() == deviceType && device->position() == position && device->hasMediaType(mediaType)) {
      return device;
    }
  }
  return nullptr;
}

std::vector<std::shared_ptr<CaptureDevice>> CaptureDevice::devices() {
  std::vector<std::shared_ptr<CaptureDevice>> found;
  // fileCamera() locks the registry itself, so it must not be called inside the lock below.
  if (auto camera = fileCamera()) found.push_back(fileCameraDevice(*camera));
  std::vector<DeviceProvider> providers;
  {
    std::lock_guard lock(registry().mutex);
    for (auto& entry : registry().providers) providers.push_back(entry.second);
  }
  // Providers run unlocked: they may be slow, and may themselves use discovery.
  for (auto& provider : providers) {
    for (auto& device : provider()) {
      if (device) found.push_back(std::move(device));
    }
  }
  return found;
}

int CaptureDevice::addDeviceProvider(DeviceProvider provider) {
  std::lock_guard lock(registry().mutex);
  int token = registry().nextToken++;
  registry().providers.emplace_back(token, std::move(provider));
  return token;
}

void CaptureDevice::removeDeviceProvider(int token) {
  std::lock_guard lock(registry().mutex);
  auto& providers = registry().providers;
  std::erase_if(providers, [token](const auto& entry) { return entry.first == token; });
}

void CaptureDevice::setFileCamera(std::optional<FileCamera> camera) {
  std::lock_guard lock(registry().mutex);
  registry().fileCamera = std::move(camera);
}

std::optional<CaptureDevice::FileCamera> CaptureDevice::fileCamera() {
  {
    std::lock_guard lock(registry().mutex);
    if (registry().fileCamera) return registry().fileCamera;
  }
  const char* path = std::getenv("WOOFSY_CAMERA");
  // An empty variable counts as unset.
  if (!path || !*path) return std::nullopt;
  return FileCamera{path, FramePacing::RealTime, true};
}

Result<std::unique_ptr<FrameSource>> CaptureDevice::openFrameSource() const {
  if (!opener_) return Error{Error::Kind::cannotOpen, "the camera " + localizedName_ + " cannot be opened"};
  auto source = opener_();
  // A successful result may still hold a null pointer; turning that into an error lets callers use
  // the source without a check of their own.
  if (source && !*source) return Error{Error::Kind::internal, "the camera " + localizedName_ + " gave no frames"};
  return source;
}

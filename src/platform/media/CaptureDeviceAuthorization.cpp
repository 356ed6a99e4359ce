/*
 * Answers whether the camera may be used, from an installed decider if there is one and otherwise
 * by trying the video nodes in /dev. A request for access asks the same question at once and
 * passes the result to the handler later. One mutex guards the decider, which the whole process
 * shares.
 */
#include "CaptureDeviceAuthorization.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "CaptureDevice.h"
#include "DispatchQueue.h"

namespace {

std::mutex& deciderMutex() {
  static std::mutex mutex;
  return mutex;
}

CaptureDeviceAuthorization::Decider& installedDecider() {
  static CaptureDeviceAuthorization::Decider decider;
  return decider;
}

}  // namespace

AuthorizationStatus CaptureDeviceAuthorization::authorizationStatus(MediaType mediaType) {
  Decider decider;
  {
    std::lock_guard lock(deciderMutex());
    // Copied so that it runs unlocked and may itself call installDecider() without a deadlock.
    decider = installedDecider();
  }
  return decider ? decider(mediaType) : systemStatus(mediaType);
}

void CaptureDeviceAuthorization::requestAccess(MediaType mediaType, std::function<void(bool granted)> handler) {
  // Settled before the handler is queued; a status other than authorized, notDetermined included,
  // counts as not granted.
  bool granted = authorizationStatus(mediaType) == AuthorizationStatus::authorized;
  if (!handler) return;
  DispatchQueue::main()->async([handler = std::move(handler), granted] { handler(granted); });
}

void CaptureDeviceAuthorization::installDecider(Decider decider) {
  std::lock_guard lock(deciderMutex());
  installedDecider() = std::move(decider);
}

AuthorizationStatus CaptureDeviceAuthorization::systemStatus(MediaType mediaType) {
  if (mediaType != MediaType::Video) return AuthorizationStatus::authorized;
  if (CaptureDevice::fileCamera()) return AuthorizationStatus::authorized;

  bool anyDevice = false;
  bool refused = false;
  std::error_code error;
  // If /dev cannot be read, the loop ends and the nodes seen so far decide; with none seen the
  // answer is authorized.
  for (std::filesystem::directory_iterator entry("/dev", error), end; !error && entry != end;
       entry.increment(error)) {
    std::string name = entry->path().filename().string();
    if (!name.starts_with("video")) continue;
    anyDevice = true;
    // Opening a V4L2 node without streaming only asks the kernel whether we may.
    int fd = ::open(entry->path().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      return AuthorizationStatus::authorized;
    }
    if (errno == EACCES || errno == EPERM) refused = true;
  }
  // A busy or vanished camera is not a refusal: the session reports it.
  if (anyDevice && refused) return AuthorizationStatus::denied;
  return AuthorizationStatus::authorized;
}

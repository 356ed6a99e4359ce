#include "SystemServices.h"

#include <mutex>

#include "StateDirectories.h"

namespace fs = std::filesystem;

KeyboardManager& KeyboardManager::shared() {
  static KeyboardManager manager;
  return manager;
}

FileSystem& FileSystem::shared() {
  static FileSystem fileSystem;
  return fileSystem;
}

fs::path FileSystem::outputsURL() const { return StateDirectories::cache() / "outputs"; }

fs::path FileSystem::handedOverURL() const { return outputsURL() / "opened"; }

bool FileSystem::createDirectoriesIfNeeded() {
  std::error_code error = StateDirectories::createPrivateFolder(outputsURL());
  if (error) return false;
  fs::remove_all(handedOverURL(), error);
  return true;
}

bool FileSystem::deleteFile(const fs::path& file) {
  std::error_code error;
  // A file that was not there gives false as well, without an error.
  return fs::remove(file, error) && !error;
}

namespace {
std::mutex& sessionMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<AudioSession>& installedSession() {
  static std::shared_ptr<AudioSession> session = std::make_shared<AudioSession>();
  return session;
}
}  // namespace

std::shared_ptr<AudioSession> AudioSession::sharedInstance() {
  std::lock_guard lock(sessionMutex());
  return installedSession();
}

void AudioSession::install(std::shared_ptr<AudioSession> session) {
  std::lock_guard lock(sessionMutex());
  installedSession() = session ? std::move(session) : std::make_shared<AudioSession>();
}

std::optional<std::string> AudioSession::setCategory(Category category) {
  // The built-in session just records the value and touches no audio device; the same goes for
  // setActive().
  category_ = category;
  return std::nullopt;
}

std::optional<std::string> AudioSession::setActive(bool active, unsigned) {
  active_ = active;
  return std::nullopt;
}

/*
 * Keeps one process-wide clipboard object behind a lock, which covers fetching and replacing it
 * but not its use. A caller that already holds the old object keeps it after install().
 */
#include "Pasteboard.h"

#include <mutex>

namespace {
std::mutex& pasteboardMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<Pasteboard>& installedPasteboard() {
  static std::shared_ptr<Pasteboard> pasteboard = std::make_shared<Pasteboard>();
  return pasteboard;
}
}  // namespace

std::shared_ptr<Pasteboard> Pasteboard::general() {
  std::lock_guard lock(pasteboardMutex());
  return installedPasteboard();
}

void Pasteboard::install(std::shared_ptr<Pasteboard> pasteboard) {
  std::lock_guard lock(pasteboardMutex());
  installedPasteboard() = pasteboard ? std::move(pasteboard) : std::make_shared<Pasteboard>();
}

bool Pasteboard::setImageFromFile(const std::filesystem::path& file) {
  std::error_code error;
  // The error_code form returns false instead of throwing. A missing file or a folder leaves the
  // earlier imageFile_ in place.
  if (!std::filesystem::is_regular_file(file, error)) return false;
  imageFile_ = file;
  return true;
}

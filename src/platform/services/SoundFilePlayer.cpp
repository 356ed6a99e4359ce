/*
 * Makes players through a replaceable factory, which starts out empty and is guarded by a lock.
 */
#include "SoundFilePlayer.h"

#include <mutex>

namespace {

std::mutex& factoryMutex() {
  static std::mutex mutex;
  return mutex;
}

SoundFilePlayer::Factory& installedFactory() {
  static SoundFilePlayer::Factory factory;
  return factory;
}

}  // namespace

Result<std::shared_ptr<SoundFilePlayer>> SoundFilePlayer::contentsOf(const std::filesystem::path& file) {
  Factory factory;
  {
    std::lock_guard lock(factoryMutex());
    // Copied so the factory runs outside the lock; one that called installFactory() would
    // otherwise deadlock on this non-recursive mutex.
    factory = installedFactory();
  }
  if (!factory) return Error{Error::Kind::unsupported, "no sound output is available"};
  return factory(file);
}

void SoundFilePlayer::installFactory(Factory factory) {
  std::lock_guard lock(factoryMutex());
  installedFactory() = std::move(factory);
}

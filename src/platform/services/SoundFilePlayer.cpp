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

std::shared_ptr<SoundFilePlayer> SoundFilePlayer::contentsOf(const std::filesystem::path& file, std::string& error) {
  Factory factory;
  {
    std::lock_guard lock(factoryMutex());
    factory = installedFactory();
  }
  if (!factory) {
    error = "no sound output is available";
    return nullptr;
  }
  return factory(file, error);
}

void SoundFilePlayer::installFactory(Factory factory) {
  std::lock_guard lock(factoryMutex());
  installedFactory() = std::move(factory);
}

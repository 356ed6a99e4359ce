#include "AudioOutput.h"

#include <mutex>

namespace {

class SilentOutput final : public AudioOutput {
 public:
  void play(PCMBuffer) override {}
};

std::mutex& outputMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<AudioOutput>& installedOutput() {
  static std::shared_ptr<AudioOutput> output = std::make_shared<SilentOutput>();
  return output;
}

}  // namespace

std::shared_ptr<AudioOutput> AudioOutput::shared() {
  std::lock_guard lock(outputMutex());
  return installedOutput();
}

void AudioOutput::install(std::shared_ptr<AudioOutput> output) {
  std::lock_guard lock(outputMutex());
  installedOutput() = output ? std::move(output) : std::make_shared<SilentOutput>();
}

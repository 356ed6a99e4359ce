#include "AudioOutput.h"

#include <mutex>

namespace {

class SilentOutput final : public AudioOutput {
 public:
  void play(PCMBuffer) override {}
};

// Both live as long as the process: the speech and whistle queues may still
// be playing while exit handlers run, and a static destroyed before them
// would be used after its end.
std::mutex& outputMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
std::shared_ptr<AudioOutput>& installedOutput() {
  static auto* output = new std::shared_ptr<AudioOutput>(std::make_shared<SilentOutput>());
  return *output;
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

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Sound made by the app itself (spoken names), as 16-bit signed samples.
struct PCMBuffer {
  int sampleRate = 0;
  int channelCount = 1;
  std::vector<std::int16_t> samples;  // interleaved when there are several channels
};

// Where the app's own sound goes: the app's audio output. The front end
// installs one that plays through the sound device; without one (the CLI,
// tests) sound is dropped. Buffers play one after another, in the order they
// were given. play() may be called from any thread.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // The installed output; never null.
  static std::shared_ptr<AudioOutput> shared();
  // Installs `output` (null: back to dropping sound).
  static void install(std::shared_ptr<AudioOutput> output);

  virtual void play(PCMBuffer buffer) = 0;
};

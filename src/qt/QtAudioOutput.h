#pragma once

#include <memory>

#include "AudioOutput.h"
#include "Pasteboard.h"

class SoundPlayer;

// The app's audio output through Qt Multimedia: buffers play one after
// another on the default sound device, from the GUI thread. Without a sound
// device they are dropped. play() may be called from any thread.
class QtAudioOutput final : public AudioOutput {
 public:
  QtAudioOutput();
  ~QtAudioOutput() override;
  void play(PCMBuffer buffer) override;

 private:
  SoundPlayer* player_;  // GUI thread; deleted with this output
};

// The desktop's clipboard. Main queue.
class QtPasteboard final : public Pasteboard {
 public:
  bool setImageFromFile(const std::filesystem::path& file) override;
  void setString(const std::string& text) override;
};

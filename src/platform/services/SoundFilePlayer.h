#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Result.h"

// Plays one sound file once, at full volume and normal speed, and says
// whether it is still sounding. The app's front end installs the real one
// (Qt Multimedia); without one, no file can be played and contentsOf()
// fails. Tests install a recording double.
//
// Main queue only: created, started and asked there; playback runs in the
// audio system.
class SoundFilePlayer {
 public:
  using Factory = std::function<Result<std::shared_ptr<SoundFilePlayer>>(const std::filesystem::path& file)>;

  virtual ~SoundFilePlayer() = default;

  // A player for `file`, or why there is none: it cannot be read, or nothing
  // here plays sound.
  static Result<std::shared_ptr<SoundFilePlayer>> contentsOf(const std::filesystem::path& file);
  // Installs how players are made; nullptr leaves none.
  static void installFactory(Factory factory);

  // Starts playback from the beginning; false when it cannot start.
  virtual bool play() = 0;
  virtual bool isPlaying() const = 0;
};

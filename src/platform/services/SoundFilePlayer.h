#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// Plays one sound file once, at full volume and normal speed, and says
// whether it is still sounding. The app's front end installs the real one
// (Qt Multimedia); without one, no file can be played and contentsOf()
// answers nullptr. Tests install a recording double.
//
// Main queue only: created, started and asked there; playback runs in the
// audio system.
class SoundFilePlayer {
 public:
  using Factory = std::function<std::shared_ptr<SoundFilePlayer>(const std::filesystem::path& file,
                                                                 std::string& error)>;

  virtual ~SoundFilePlayer() = default;

  // A player for `file`, or nullptr (with `error` saying why) when it cannot
  // be read or nothing here plays sound.
  static std::shared_ptr<SoundFilePlayer> contentsOf(const std::filesystem::path& file, std::string& error);
  // Installs how players are made; nullptr leaves none.
  static void installFactory(Factory factory);

  // Starts playback from the beginning; false when it cannot start.
  virtual bool play() = 0;
  virtual bool isPlaying() const = 0;
};

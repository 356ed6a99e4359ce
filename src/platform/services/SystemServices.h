#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Small process-wide services the app sets up at launch.

// Moves text fields out of the keyboard's way. A desktop keyboard covers
// nothing, so this only remembers the switch.
class KeyboardManager {
 public:
  static KeyboardManager& shared();
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

 private:
  bool enabled_ = false;
};

// Where the app writes files of its own: outputs (pictures to share) in
// StateDirectories::cache()/outputs.
class FileSystem {
 public:
  static FileSystem& shared();
  std::filesystem::path outputsURL() const;
  // Where copies handed to other applications wait to be read ("opened").
  std::filesystem::path handedOverURL() const;
  // Creates the outputs folder, and clears copies an earlier run handed to
  // other applications (long read by now); false when it cannot be created.
  bool createDirectoriesIfNeeded();
  // Deletes one file; false when it was not there or could not be removed.
  bool deleteFile(const std::filesystem::path& file);
};

// The app's audio output: its category and whether it is active. Activation
// fails when the machine has no audio output. Tests install their own.
class AudioSession {
 public:
  enum class Category { ambient, soloAmbient, playback, record, playAndRecord };
  static constexpr unsigned kNotifyOthersOnDeactivation = 1;

  virtual ~AudioSession() = default;
  static std::shared_ptr<AudioSession> sharedInstance();
  static void install(std::shared_ptr<AudioSession> session);

  // Each returns an error description on failure.
  virtual std::optional<std::string> setCategory(Category category);
  virtual std::optional<std::string> setActive(bool active, unsigned options);

  Category category() const { return category_; }
  bool isActive() const { return active_; }

 protected:
  Category category_ = Category::soloAmbient;
  bool active_ = false;
};

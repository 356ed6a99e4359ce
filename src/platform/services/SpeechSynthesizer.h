#pragma once

#include <memory>
#include <optional>
#include <string>

// A voice for one language, named by its BCP 47 tag ("en-US").
class SpeechSynthesisVoice {
 public:
  // The voice for `language`; none for an empty or malformed tag.
  static std::optional<SpeechSynthesisVoice> withLanguage(const std::string& language);
  const std::string& language() const { return language_; }
  friend bool operator==(const SpeechSynthesisVoice&, const SpeechSynthesisVoice&) = default;

 private:
  explicit SpeechSynthesisVoice(std::string language) : language_(std::move(language)) {}
  std::string language_;
};

// One text to speak and how. The text is read as plain words: no markup in
// it is interpreted.
struct SpeechUtterance {
  static constexpr float kDefaultSpeechRate = 0.5f;  // 0 slowest, 1 fastest

  explicit SpeechUtterance(std::string string) : speechString(std::move(string)) {}

  std::string speechString;
  std::optional<SpeechSynthesisVoice> voice;  // none: the default voice
  float rate = kDefaultSpeechRate;
  float pitchMultiplier = 1.0f;  // 0.5 to 2
  float volume = 1.0f;           // 0 to 1
};

// What turns utterances into sound. The real one synthesises with espeak-ng
// on a thread of its own and plays through AudioOutput; tests install one
// that records. speak() returns at once and may be called from any thread;
// utterances are spoken one after another, in order.
class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;

  // The installed engine; never null.
  static std::shared_ptr<SpeechEngine> shared();
  // Installs `engine` (null: back to espeak-ng).
  static void install(std::shared_ptr<SpeechEngine> engine);

  virtual void speak(const SpeechUtterance& utterance) = 0;
};

// Speaks utterances; one per screen that speaks. Main queue. Hands each
// utterance to the installed engine.
class SpeechSynthesizer {
 public:
  void speak(const SpeechUtterance& utterance);
  // How many utterances this synthesizer was given.
  int utteranceCount() const { return utterances_; }

 private:
  int utterances_ = 0;
};

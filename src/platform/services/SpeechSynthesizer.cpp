/*
 * Checks language tags for voices and routes utterances to one shared engine, which is created
 * when first asked for.
 */
#include "SpeechSynthesizer.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "EspeakSpeechEngine.h"

std::optional<SpeechSynthesisVoice> SpeechSynthesisVoice::withLanguage(const std::string& language) {
  if (language.empty() || language.size() > 35) return std::nullopt;
  // Takes unsigned char because std::isalnum is undefined for negative values. "en-US" and "en_US"
  // both pass and are stored as given, so they compare unequal; "-en" fails the first-letter check
  // below.
  bool wellFormed = std::all_of(language.begin(), language.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_';
  });
  if (!wellFormed || !std::isalpha(static_cast<unsigned char>(language.front()))) return std::nullopt;
  return SpeechSynthesisVoice(language);
}

namespace {
std::mutex& engineMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<SpeechEngine>& installedEngine() {
  static std::shared_ptr<SpeechEngine> engine;
  return engine;
}
}  // namespace

std::shared_ptr<SpeechEngine> SpeechEngine::shared() {
  std::lock_guard lock(engineMutex());
  // Made on first use: its thread starts only when something speaks.
  if (!installedEngine()) installedEngine() = std::make_shared<EspeakSpeechEngine>();
  return installedEngine();
}

void SpeechEngine::install(std::shared_ptr<SpeechEngine> engine) {
  std::lock_guard lock(engineMutex());
  installedEngine() = std::move(engine);
}

void SpeechSynthesizer::speak(const SpeechUtterance& utterance) {
  // Counts requests, including those the engine later drops.
  ++utterances_;
  SpeechEngine::shared()->speak(utterance);
}

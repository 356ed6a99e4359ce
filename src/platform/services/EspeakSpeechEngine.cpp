#include "EspeakSpeechEngine.h"

#include "LoadableModule.h"

namespace {

// bool (const SpeechUtterance&, PCMBuffer&): false when espeak-ng cannot speak.
using Synthesize = bool (*)(const SpeechUtterance& utterance, PCMBuffer& sound);
constexpr const char* kModule = "woofsy-speech.so";

}  // namespace

EspeakSpeechEngine::EspeakSpeechEngine() : queue_(std::make_shared<SerialQueue>("com.woofsy.speech")) {}

void EspeakSpeechEngine::speak(const SpeechUtterance& utterance) {
  queue_->async([utterance] {
    if (auto sound = synthesize(utterance)) AudioOutput::shared()->play(std::move(*sound));
  });
}

std::optional<PCMBuffer> EspeakSpeechEngine::synthesize(const SpeechUtterance& utterance) {
  // Speech is a nicety: without the module, as without espeak-ng, nothing is said.
  auto synthesize = LoadableModule::symbol(kModule, "woofsySynthesizeSpeech");
  if (!synthesize) return std::nullopt;
  PCMBuffer sound;
  if (!reinterpret_cast<Synthesize>(*synthesize)(utterance, sound)) return std::nullopt;
  return sound;
}

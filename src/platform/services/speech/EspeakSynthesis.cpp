// The speech module: espeak-ng behind EspeakSpeechEngine::synthesize.
// Kept out of the programs because espeak-ng links PulseAudio, ALSA and
// libsndfile's codecs, which a program that never speaks would otherwise
// load at every start.

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

#include "AudioOutput.h"
#include "SpeechSynthesizer.h"

namespace {

// espeak-ng keeps one engine per process; every use goes through this lock.
// It lives as long as the process: the speech queue may still be speaking
// while exit handlers run.
std::mutex& espeakMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

// Collects what espeak-ng produces for the utterance being synthesised.
std::vector<std::int16_t>* collecting = nullptr;

int collectSamples(short* samples, int count, espeak_EVENT*) {
  if (collecting && samples && count > 0) collecting->insert(collecting->end(), samples, samples + count);
  return 0;  // go on
}

// The engine's sample rate, or none when espeak-ng cannot start. Called
// under the lock.
std::optional<int> initialisedSampleRate() {
  static std::optional<int> rate = []() -> std::optional<int> {
    // Without DONT_EXIT a missing data folder ends the process.
    int sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (sampleRate <= 0) return std::nullopt;
    espeak_SetSynthCallback(collectSamples);
    return sampleRate;
  }();
  return rate;
}

// "en-US" is "en-us" to espeak-ng.
std::string espeakVoiceName(const std::optional<SpeechSynthesisVoice>& voice) {
  std::string name = voice ? voice->language() : "en-US";
  std::replace(name.begin(), name.end(), '_', '-');
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool woofsySynthesizeSpeech(const SpeechUtterance& utterance,
                                                                             PCMBuffer& sound) {
  std::lock_guard lock(espeakMutex());
  auto sampleRate = initialisedSampleRate();
  if (!sampleRate) return false;

  // A voice the data lacks falls back to the language alone, then to English.
  std::string voice = espeakVoiceName(utterance.voice);
  if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) {
    std::string language = voice.substr(0, voice.find('-'));
    if (espeak_SetVoiceByName(language.c_str()) != EE_OK && espeak_SetVoiceByName("en") != EE_OK) {
      return false;
    }
  }
  // The platform's 0..1 rate with 0.5 as normal speech (175 words a minute).
  float rate = std::clamp(utterance.rate, 0.0f, 1.0f);
  int wordsPerMinute = rate <= 0.5f ? static_cast<int>(std::lround(espeakRATE_MINIMUM + (175 - espeakRATE_MINIMUM) * rate * 2))
                                    : static_cast<int>(std::lround(175 + (espeakRATE_MAXIMUM - 175) * (rate - 0.5f) * 2));
  espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
  espeak_SetParameter(espeakPITCH, std::clamp(static_cast<int>(std::lround(50 * utterance.pitchMultiplier)), 0, 100), 0);
  espeak_SetParameter(espeakVOLUME, std::clamp(static_cast<int>(std::lround(100 * utterance.volume)), 0, 200), 0);

  sound.sampleRate = *sampleRate;
  sound.channelCount = 1;
  collecting = &sound.samples;
  // Plain UTF-8 text: no SSML or phoneme input, so a name cannot carry
  // instructions to the synthesiser.
  const std::string& text = utterance.speechString;
  espeak_ERROR result =
      espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  if (result == EE_OK) espeak_Synchronize();
  collecting = nullptr;
  if (result != EE_OK) return false;
  return true;
}

#pragma once

#include <memory>
#include <optional>

#include "AudioOutput.h"
#include "SerialQueue.h"
#include "SpeechSynthesizer.h"

// Speech with espeak-ng: each utterance is synthesised to 16-bit mono PCM on
// the engine's own serial queue ("com.woofsy.speech"; espeak-ng is one
// process-wide engine and not re-entrant) and handed to AudioOutput. Speech
// is a nicety: when espeak-ng or its voice data is missing, utterances are
// dropped without a message. espeak-ng itself is in the speech module
// (woofsy-speech.so), loaded by the first utterance: a program that never
// speaks never loads it or the sound libraries it links.
class EspeakSpeechEngine final : public SpeechEngine {
 public:
  EspeakSpeechEngine();
  void speak(const SpeechUtterance& utterance) override;

  // Synthesises on the calling thread and returns the sound; none when
  // espeak-ng cannot speak. Calls from several threads take turns.
  static std::optional<PCMBuffer> synthesize(const SpeechUtterance& utterance);

 private:
  std::shared_ptr<SerialQueue> queue_;
};

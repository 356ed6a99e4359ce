#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>

#include "Bundle.h"
#include "SoundFilePlayer.h"

// The attention whistle: plays one of the three whistle recordings shipped
// with the app, chosen at random, unless a whistle is still sounding.
// One process-wide instance, created at the first whistle; main queue only.
class AudioPlayer {
 public:
  static constexpr const char* kWhistleNames[] = {"whistle1", "whistle2", "whistle3"};
  static constexpr const char* kWhistleExtension = "mp3";

  static AudioPlayer& shared();
  // Forgets the instance, as a new process would. For tests.
  static void resetSharedForTesting();

  // Chooses with the system's random source.
  AudioPlayer();
  // Chooses with a generator seeded by `seed` (the same seed, the same
  // whistles), from the recordings in `bundle`.
  AudioPlayer(std::uint64_t seed, Bundle bundle);

  // The player of the latest whistle; kept after it ends, replaced by the next.
  std::shared_ptr<SoundFilePlayer> player;

  // What a tap did: started a whistle, left the one still sounding, or
  // nothing, as nothing here can sound.
  enum class Outcome { started, stillSounding, silent };

  // Any recording missing: nothing plays.
  Outcome playRandomWhistle();
  // Ignored while the current whistle sounds; an unreadable file leaves no player.
  Outcome playSound(const std::filesystem::path& url);
  // Whether the latest whistle still sounds.
  bool isSounding() const { return player && player->isPlaying(); }

 private:
  Bundle bundle_;
  std::mt19937_64 random_;
};

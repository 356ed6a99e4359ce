/*
 * Plays a random whistle through one shared player that is created on demand. playRandomWhistle
 * finds the recordings, picks one and hands its path to playSound. playSound refuses while the
 * last whistle sounds, and otherwise replaces `player`.
 */
#include "AudioPlayer.h"

#include <array>
#include <optional>
#include <string>

#include "Bundle.h"

namespace {

std::unique_ptr<AudioPlayer>& instance() {
  static std::unique_ptr<AudioPlayer> player;
  return player;
}

}  // namespace

AudioPlayer& AudioPlayer::shared() {
  if (!instance()) instance() = std::make_unique<AudioPlayer>();
  return *instance();
}

void AudioPlayer::resetSharedForTesting() { instance().reset(); }

AudioPlayer::AudioPlayer() : bundle_(Bundle::main()), random_(std::random_device{}()) {}

AudioPlayer::AudioPlayer(std::uint64_t seed, Bundle bundle) : bundle_(std::move(bundle)), random_(seed) {}

AudioPlayer::Outcome AudioPlayer::playRandomWhistle() {
  std::array<std::filesystem::path, std::size(kWhistleNames)> urls;
  for (std::size_t i = 0; i < urls.size(); ++i) {
    auto url = bundle_.url(kWhistleNames[i], kWhistleExtension);
    // Checked before the draw, so a missing recording fails at each tap and not just when it is
    // picked.
    if (!url) return Outcome::silent;
    urls[i] = *url;
  }
  // Both bounds are included: three recordings give 0 to 2.
  std::uniform_int_distribution<std::size_t> index(0, urls.size() - 1);
  return playSound(urls[index(random_)]);
}

AudioPlayer::Outcome AudioPlayer::playSound(const std::filesystem::path& url) {
  if (player && player->isPlaying()) return Outcome::stillSounding;
  // A whistle that cannot sound is no error to report: the screen says it
  // stays silent.
  auto made = SoundFilePlayer::contentsOf(url);
  // A failed load also drops the previous player.
  player = made ? *made : nullptr;
  if (!player || !player->play()) return Outcome::silent;
  return Outcome::started;
}

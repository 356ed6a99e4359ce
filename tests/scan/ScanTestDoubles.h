#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BreedClassifier.h"
#include "RecordingURLOpener.h"
#include "SoundFilePlayer.h"
#include "StoreReviewController.h"
#include "VNClassificationObservation.h"
#include "VNCoreMLModel.h"

// Frames and photos for the stand-in classifier speak through their grey
// level: bright pictures show a beagle, mid-grey ones a collie, dark ones a cat.
namespace Picture {
inline constexpr std::uint8_t kBeagle = 220;
inline constexpr std::uint8_t kCollie = 140;
inline constexpr std::uint8_t kCat = 30;
std::shared_ptr<PixelBuffer> frame(std::uint8_t level, int width = 64, int height = 48);
}  // namespace Picture

// A classifier made of two stand-in models that read the picture's grey level
// instead of running a network: no real model is loaded.
std::shared_ptr<BreedClassifier> standInClassifier();

class RecordingStoreReview final : public StoreReviewController {
 public:
  int requests = 0;
  void handleReviewRequest() override { ++requests; }
};

// A sound player that "plays" until the test says the sound ended.
class RecordingSoundPlayer final : public SoundFilePlayer {
 public:
  explicit RecordingSoundPlayer(std::filesystem::path file) : file(std::move(file)) {}
  bool play() override {
    playing = true;
    ++plays;
    return true;
  }
  bool isPlaying() const override { return playing; }
  const std::filesystem::path file;
  bool playing = false;
  int plays = 0;
};

// Installs a factory of RecordingSoundPlayers while it lives; unreadable
// files (by name) yield none.
class RecordingSoundOutput {
 public:
  RecordingSoundOutput();
  ~RecordingSoundOutput();
  std::vector<std::shared_ptr<RecordingSoundPlayer>> players;
  std::vector<std::string> unreadable;  // file names that cannot be read
  // The file names of the sounds started, in order.
  std::vector<std::string> played() const;
  void finishAll();
};

/*
 * Paints pictures of one flat grey and builds a classifier whose two models answer from that grey
 * alone, so a test picks the verdict by picking a number. frame() fills the picture, greyLevel()
 * reads its centre pixel back, and the models compare the level with a threshold and return fixed
 * labels. The sound half installs a factory that records the players it makes, so a test sees what
 * was started and decides when it ends.
 */
#include "ScanTestDoubles.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint8_t greyLevel(const PixelBuffer& image) {
  // Four bytes a pixel: in a 64 by 48 picture this is row 24, byte 128.
  const std::uint8_t* pixel = image.row(image.height() / 2) + 4 * (image.width() / 2);
  // BGRA keeps blue first; ARGB keeps alpha first.
  return image.format() == PixelFormat::BGRA32 ? pixel[0] : pixel[3];
}

VNModelEvaluation answer(const std::vector<std::pair<std::string, float>>& labels) {
  std::vector<std::shared_ptr<VNObservation>> list;
  for (const auto& [label, confidence] : labels) {
    list.push_back(std::make_shared<VNClassificationObservation>(label, confidence));
  }
  return list;
}

class GreyGeneralModel final : public VNCoreMLModel {
 public:
  VNModelEvaluation evaluate(const PixelBuffer& image) const override {
    std::uint8_t level = greyLevel(image);
    // Levels 220 and 140 both give beagle here and 30 gives the cat; the breed model tells 220
    // from 140 at its own threshold of 180.
    if (level >= 100) {
      return answer({{"beagle", 0.6f}, {"tennis ball", 0.1f}, {"lawn", 0.1f}, {"fence", 0.05f}, {"sky", 0.05f}});
    }
    return answer({{"tabby cat", 0.7f}, {"sofa", 0.1f}, {"blanket", 0.1f}, {"lamp", 0.05f}, {"rug", 0.05f}});
  }
};

class GreyBreedModel final : public VNCoreMLModel {
 public:
  VNModelEvaluation evaluate(const PixelBuffer& image) const override {
    if (greyLevel(image) >= 180) return answer({{"beagle", 0.9f}, {"basset", 0.06f}, {"collie", 0.04f}});
    return answer({{"collie", 0.8f}, {"beagle", 0.2f}});
  }
};

}  // namespace

std::shared_ptr<PixelBuffer> Picture::frame(std::uint8_t level, int width, int height) {
  auto buffer = PixelBuffer::create(width, height, PixelFormat::BGRA32);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = buffer->row(y);
    for (int x = 0; x < width; ++x) {
      row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = level;
      row[4 * x + 3] = 255;
    }
  }
  return buffer;
}

std::shared_ptr<BreedClassifier> standInClassifier() {
  BreedClassifier::Components components;
  components.resnetDogs = {{"n02088364", "beagle"}, {"n02106030", "collie"}};
  components.resnetModel = std::make_shared<GreyGeneralModel>();
  components.breedModel = std::make_shared<GreyBreedModel>();
  return BreedClassifier::create(std::move(components));
}

RecordingSoundOutput::RecordingSoundOutput() {
  // The lambda keeps this, so the object must stay where it was built. It reads unreadable at each
  // call, so a test may fill the list after construction.
  SoundFilePlayer::installFactory(
      [this](const std::filesystem::path& file) -> Result<std::shared_ptr<SoundFilePlayer>> {
        if (std::find(unreadable.begin(), unreadable.end(), file.filename().string()) != unreadable.end()) {
          return Error{Error::Kind::invalidData, "unreadable"};
        }
        auto player = std::make_shared<RecordingSoundPlayer>(file);
        // The list shares the player with the caller, which lets finishAll() end a sound the
        // caller still holds.
        players.push_back(player);
        return std::shared_ptr<SoundFilePlayer>(player);
      });
}

RecordingSoundOutput::~RecordingSoundOutput() { SoundFilePlayer::installFactory(nullptr); }

std::vector<std::string> RecordingSoundOutput::played() const {
  std::vector<std::string> names;
  for (const auto& player : players) {
    // One entry per player however often it played, in the order the players were made.
    if (player->plays > 0) names.push_back(player->file.filename().string());
  }
  return names;
}

void RecordingSoundOutput::finishAll() {
  for (auto& player : players) player->playing = false;
}

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "ScanFixture.h"
#include "ScanResultViewController.h"

// The result under the scan button averages the frames of a steady scene.
// The stand-in breed model answers beagle 0.9 / basset 0.06 / collie 0.04
// for a beagle frame and collie 0.8 / beagle 0.2 for a collie frame.
class SteadyScene : public ScanFixture {
 protected:
  void SetUp() override {
    showScanScreen();
    main->advance(1.5);
  }
  double confidenceOf(const std::string& identifier) const {
    for (const auto& breed : screen->lastScanResult->breeds()) {
      if (breed.identifier == identifier) return breed.confidence;
    }
    return 0;
  }
};

TEST_F(SteadyScene, TheButtonOpensTheAverageOfTheFramesSoFarWithTheLatestPicture) {
  liveFrame(Picture::kBeagle);
  liveFrame(Picture::kBeagle);
  liveFrame(Picture::kCollie);
  ASSERT_TRUE(screen->lastScanResult);
  EXPECT_EQ(screen->lastScanResult->frameCount(), 3u);
  EXPECT_EQ(screen->lastScanResult->topBreed()->identifier, "beagle") << "one collie frame does not flip it";
  EXPECT_NEAR(confidenceOf("beagle"), (0.9 + 0.9 + 0.2) / 3, 1e-6);
  EXPECT_NEAR(confidenceOf("collie"), (0.04 + 0.04 + 0.8) / 3, 1e-6);
  EXPECT_NEAR(confidenceOf("basset"), 0.12 / 3, 1e-6);
  EXPECT_TRUE(screen->lastScanResult->isSingleBreed()) << "two thirds of a beagle";

  liveFrame(Picture::kCollie);
  liveFrame(Picture::kCollie);
  EXPECT_EQ(screen->lastScanResult->topBreed()->identifier, "collie") << "the scene has become a collie";
  EXPECT_NEAR(confidenceOf("collie"), (0.08 + 2.4) / 5, 1e-6);

  // The tap opens that average, on the picture of the latest frame.
  auto latestPicture = screen->lastScanResult->baseImageBuffer();
  screen->scanTapped();
  main->advance(0.2);
  auto opened = std::dynamic_pointer_cast<ScanResultViewController>(top());
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->scanResult.frameCount(), 5u);
  EXPECT_EQ(opened->scanResult.topBreed()->identifier, "collie");
  EXPECT_EQ(opened->scanResult.baseImageBuffer(), latestPicture);
}

TEST_F(SteadyScene, OnlyTheLatestFramesOfTheWindowCount) {
  const int window = static_cast<int>(SteadySceneAverage::kDefaultWindow);
  for (int i = 0; i < window + 2; ++i) liveFrame(Picture::kCollie);
  EXPECT_EQ(screen->lastScanResult->frameCount(), std::size_t(window));
  EXPECT_NEAR(confidenceOf("collie"), 0.8, 1e-6);
  for (int beagles = 1; beagles <= window + 1; ++beagles) {
    liveFrame(Picture::kBeagle);
    SCOPED_TRACE(beagles);
    int inWindow = std::min(beagles, window);
    EXPECT_EQ(screen->lastScanResult->frameCount(), std::size_t(window));
    EXPECT_NEAR(confidenceOf("beagle"), (inWindow * 0.9 + (window - inWindow) * 0.2) / window, 1e-6);
  }
  EXPECT_NEAR(confidenceOf("collie"), 0.04, 1e-6) << "no collie frame is left in the window";
}

TEST_F(SteadyScene, ANewSceneStartsANewAverage) {
  struct Case {
    const char* change;
    std::function<void()> act;
  };
  for (const auto& [change, act] : std::vector<Case>{
           {"the camera moved", [this] { shake(); }},
           // The frame that saw the shake was classified before the verdict
           // came, and is the last frame of the old scene.
           {"moved after a classified frame", [this] { liveFrame(Picture::kCollie, false); }},
           {"the dog left", [this] { liveFrame(Picture::kCat); }},
       }) {
    SCOPED_TRACE(change);
    for (int i = 0; i < 4; ++i) liveFrame(Picture::kCollie);
    ASSERT_EQ(screen->lastScanResult->frameCount(), 4u);
    act();
    EXPECT_FALSE(screen->lastScanResult) << "nothing to open until a steady frame with a dog";
    // After a shake the first frame is not classified; its verdict makes the
    // scene steady again.
    liveFrame(Picture::kBeagle);
    if (!screen->lastScanResult) liveFrame(Picture::kBeagle);
    ASSERT_TRUE(screen->lastScanResult);
    EXPECT_EQ(screen->lastScanResult->frameCount(), 1u);
    EXPECT_NEAR(confidenceOf("beagle"), 0.9, 1e-6) << "nothing of the collie is left";
    EXPECT_NEAR(confidenceOf("collie"), 0.04, 1e-6);
    // The next case starts on a steady scene with nothing classified yet.
    shake();
    liveFrame(Picture::kCat);
    main->advance(2.0);
  }
}

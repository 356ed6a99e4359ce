// "Why this breed" on the result screen: off on arrival, the shipped breed
// model's heat map over the photo with its legend when switched on, the photo
// as it is again when switched off, and the switch going back when no map
// can be made.

#include "ResultFixture.h"

namespace {

class HeatMapToggleFlow : public ResultFixture {};

TEST_F(HeatMapToggleFlow, IsOffOnArrivalAndLaysTheMapOverThePhotoWhenOn) {
  show(resultOf({{"beagle", 0.9}, {"basset", 0.05}}));
  auto& heatMap = *screen->heatMap;
  EXPECT_FALSE(heatMap.toggle->isHidden());
  EXPECT_FALSE(heatMap.toggle->isOn());
  EXPECT_EQ(heatMap.titleLabel->text(), "Why this breed");
  EXPECT_TRUE(heatMap.overlayView->isHidden());
  EXPECT_TRUE(heatMap.lessLabel->isHidden());
  EXPECT_TRUE(heatMap.moreLabel->isHidden());

  heatMap.toggle->userToggle(true);
  EXPECT_TRUE(heatMap.toggle->isOn());
  EXPECT_FALSE(heatMap.overlayView->isHidden());
  EXPECT_FALSE(heatMap.lessLabel->isHidden());
  EXPECT_EQ(heatMap.lessLabel->text() + " / " + heatMap.moreLabel->text(), "less / more evidence");
  auto overlay = heatMap.overlayView->image();
  ASSERT_TRUE(overlay && overlay->pixelBuffer());
  EXPECT_EQ(overlay->pixelBuffer()->width(), screen->scanResult.baseImageBuffer()->width()) << "lies where the photo does";
  EXPECT_EQ(overlay->pixelBuffer()->height(), screen->scanResult.baseImageBuffer()->height());

  heatMap.toggle->userToggle(false);
  EXPECT_TRUE(heatMap.overlayView->isHidden());
  EXPECT_TRUE(heatMap.moreLabel->isHidden());
  heatMap.toggle->userToggle(true);
  EXPECT_EQ(heatMap.overlayView->image()->pixelBuffer(), overlay->pixelBuffer()) << "made once, kept";
}

TEST(HeatMapToggle, GoesBackOffAndSaysWhyWhenNoMapCanBeMade) {
  ConsoleCapture console;
  int loads = 0;
  auto load = [&]() -> Result<std::shared_ptr<const BreedHeatMap>> {
    ++loads;
    return Error{Error::Kind::unsupported, "no class activation map: test"};
  };
  auto toggle = HeatMapToggle::create(photo(), "beagle", std::nullopt, load);
  toggle->toggle->userToggle(true);
  EXPECT_FALSE(toggle->toggle->isOn());
  EXPECT_TRUE(toggle->overlayView->isHidden());
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_NE(console.lines()[0].find("no class activation map"), std::string::npos) << console.lines()[0];
  toggle->toggle->userToggle(true);
  EXPECT_EQ(loads, 2) << "tried again on the next flip";

  auto withoutPhoto = HeatMapToggle::create(nullptr, "beagle");
  EXPECT_TRUE(withoutPhoto->toggle->isHidden());
}

}  // namespace

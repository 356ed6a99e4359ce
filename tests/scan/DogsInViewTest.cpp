// Which dog of a scan's picture leads its result screen: the one the live
// frames followed, named as they named it.
#include <gtest/gtest.h>

#include "DogsInView.h"

namespace {

// No dog in the read picture is a collie, so that name in a result can come only from the live
// frames.
const std::vector<Pupkin> kLive{{"collie", 0.8}};
const DogRegion kLeft{10, 10, 200, 300, 0.6}, kRight{400, 40, 150, 200, 0.3};

// Takes the first breed of each dog, so every dog must have at least one.
std::vector<std::string> leaders(const std::vector<DogInPicture>& dogs) {
  std::vector<std::string> names;
  for (const auto& dog : dogs) names.push_back(dog.breeds.front().identifier);
  return names;
}

TEST(DogsInView, TheDogTheLiveFramesFollowedLeadsWithTheirBreeds) {
  const ScanResult read = ScanResult({{"dalmatian", 0.9}}, nullptr)
                              .withDogs({{kLeft, {{"dalmatian", 0.9}}}, {kRight, {{"rottweiler", 0.85}}}});
  struct Case {
    const char* name;
    std::optional<DogRegion> live;
    std::vector<std::string> order;
    DogRegion firstBox;
  };
  // The first live region spans 420 to 520 across, inside the right dog's 400 to 550, so that dog
  // leads and its rottweiler gives way to collie. The second covers the whole left dog. The last,
  // from 700 to 750, touches neither, so it joins as a third dog in front.
  const Case cases[] = {
      {"the live region on the smaller dog", DogRegion{420, 60, 100, 120, 0}, {"collie", "dalmatian"}, kRight},
      {"the live region grown past the larger dog", DogRegion{0, 0, 260, 360, 0}, {"collie", "rottweiler"}, kLeft},
      {"read whole: the largest", std::nullopt, {"collie", "rottweiler"}, kLeft},
      {"a dog the photo did not find", DogRegion{700, 10, 50, 50, 0}, {"collie", "dalmatian", "rottweiler"},
       DogRegion{700, 10, 50, 50, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto dogs = DogsInView::merged(ScanResult(kLive, nullptr).withDogRegion(c.live), read);
    EXPECT_EQ(leaders(dogs), c.order);
    // Stops this test before front() is called on an empty list.
    ASSERT_FALSE(dogs.empty());
    EXPECT_EQ(dogs.front().box, c.firstBox);
    EXPECT_EQ(dogs.front().breeds, kLive) << "named as the result already names it";
  }
}

// An empty list is the answer both when the picture has no list of dogs and when it lists one.
TEST(DogsInView, APictureOfOneDogAddsNothing) {
  const ScanResult live = ScanResult(kLive, nullptr).withDogRegion(kLeft);
  EXPECT_TRUE(DogsInView::merged(live, ScanResult({{"dalmatian", 0.9}}, nullptr)).empty());
  EXPECT_TRUE(DogsInView::merged(live, ScanResult({{"dalmatian", 0.9}}, nullptr).withDogs({{kLeft, kLive}})).empty());
}

}  // namespace

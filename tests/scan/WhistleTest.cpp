/*
 * Checks that the whistle plays a randomly chosen recording, one at a time, and that the scan
 * screen's button shows whether it sounds. A recording sound output stands in for real playback: a
 * started sound keeps "playing" until the test ends it, and files can be marked unreadable by
 * name. Fixed seeds make the random choices repeatable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "ScanFixture.h"

class Whistle : public ScanFixture {
 protected:
  // A bundle holding the named whistle files.
  Bundle bundleWith(const std::vector<std::string>& names) {
    auto folder = home.path() / "bundle";
    std::filesystem::create_directories(folder);
    // The contents are only a token, because the recording player never reads the file; it is the
    // names that matter.
    for (const auto& name : names) std::ofstream(folder / (name + ".mp3")) << "ID3";
    return Bundle(folder);
  }
  // As a member this is in place before a test body creates its player, so each sound started
  // there is recorded.
  RecordingSoundOutput sound;
};

TEST_F(Whistle, TwoQuickTapsPlayOneWhistleAndATapAfterItEndsPlaysAnother) {
  AudioPlayer player(7, bundleWith({"whistle1", "whistle2", "whistle3"}));
  player.playRandomWhistle();
  player.playRandomWhistle();
  EXPECT_EQ(sound.played().size(), 1u);
  sound.finishAll();
  player.playRandomWhistle();
  EXPECT_EQ(sound.played().size(), 2u);
}

TEST_F(Whistle, OneMissingRecordingSilencesTheWhistle) {
  for (const auto& present : std::vector<std::vector<std::string>>{
           {"whistle2", "whistle3"}, {"whistle1", "whistle3"}, {"whistle1", "whistle2"}}) {
    // The helper only adds files. Without this the second round would still find the first round's
    // recordings, and none would be missing.
    std::filesystem::remove_all(home.path() / "bundle");
    AudioPlayer player(7, bundleWith(present));
    for (int tap = 0; tap < 10; ++tap) player.playRandomWhistle();
  }
  EXPECT_TRUE(sound.players.empty());
}

TEST_F(Whistle, AnUnreadableRecordingLeavesNoPlayerAndTheNextTapTriesAgain) {
  sound.unreadable = {"whistle1.mp3", "whistle2.mp3"};
  AudioPlayer player(11, bundleWith({"whistle1", "whistle2", "whistle3"}));
  int taps = 0;
  // Two of three recordings fail, so several taps may pass before the third is chosen. The limit
  // of 100 keeps a player that never succeeds from looping forever.
  while (sound.players.empty() && taps < 100) {
    player.playRandomWhistle();
    ++taps;
    if (sound.players.empty()) {
      EXPECT_FALSE(player.player);
    }
  }
  ASSERT_EQ(sound.played(), std::vector<std::string>{"whistle3.mp3"});
  EXPECT_TRUE(player.player);
}

TEST_F(Whistle, EachRecordingIsChosenAThirdOfTheTime) {
  AudioPlayer player(20240611, bundleWith({"whistle1", "whistle2", "whistle3"}));
  constexpr int kTaps = 3000;
  for (int tap = 0; tap < kTaps; ++tap) {
    player.playRandomWhistle();
    // A tap during a whistle is ignored, so without ending each sound only the first of the 3000
    // taps would count.
    sound.finishAll();
  }
  std::map<std::string, int> counts;
  for (const auto& name : sound.played()) ++counts[name];
  ASSERT_EQ(counts.size(), 3u);
  // Chi-square with two degrees of freedom; 13.8 is the 0.1 % point.
  double expected = kTaps / 3.0;
  double chiSquare = 0;
  // Counts of 1000, 1050 and 950 give (0 + 2500 + 2500) / 1000 = 5 and pass; 1000, 1100 and 900
  // give 20 and fail.
  for (const auto& [name, count] : counts) chiSquare += (count - expected) * (count - expected) / expected;
  EXPECT_LT(chiSquare, 13.8);
}

TEST_F(Whistle, TheButtonPlaysAShippedWhistle) {
  showScanScreen();
  screen->whistleTapped();
  ASSERT_EQ(sound.played().size(), 1u);
  EXPECT_TRUE(sound.played()[0].starts_with("whistle")) << sound.played()[0];
  EXPECT_TRUE(HapticsLog::events().empty());
}

// The whistle button shows the whistle blowing for as long as it sounds; a
// whistle that cannot sound says so instead of looking as if it blew.
TEST_F(Whistle, TheButtonShowsTheWhistleBlowingAndSaysWhenItCannotSound) {
  showScanScreen();
  EXPECT_FALSE(screen->whistleButton->isSelected());
  screen->whistleTapped();
  EXPECT_TRUE(screen->whistleButton->isSelected());
  main->advance(1.0);
  EXPECT_TRUE(screen->whistleButton->isSelected()) << "still sounding";
  screen->whistleTapped();  // ignored while it sounds
  EXPECT_EQ(sound.played().size(), 1u);
  sound.finishAll();
  main->advance(0.2);
  EXPECT_FALSE(screen->whistleButton->isSelected()) << "the whistle has ended";
  EXPECT_TRUE(screen->noticeView->isHidden());

  // The recording is picked at random, so all of them must be unreadable for this tap to fail with
  // certainty.
  for (const auto& name : AudioPlayer::kWhistleNames) sound.unreadable.push_back(std::string(name) + ".mp3");
  screen->whistleTapped();
  EXPECT_FALSE(screen->whistleButton->isSelected());
  EXPECT_FALSE(screen->noticeView->isHidden());
  EXPECT_EQ(screen->noticeView->text(), "The whistle cannot sound: no sound output");
  main->advance(NoticeView::kShortDuration);
  EXPECT_TRUE(screen->noticeView->isHidden());
}

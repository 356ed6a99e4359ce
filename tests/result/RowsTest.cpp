/*
 * Tests the result screen's four kinds of table row on their own, without the screen or a model.
 * The mixed row's text is checked through static functions, with a small breed table written to a
 * temporary home. The other rows are mostly made from their nibs, which connects the labels before
 * configure() fills them. Taps are counted by recording delegates that the test owns, so dropping
 * one shows what a row does without it. Work that a row puts off runs when the test runs the
 * manual main queue.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AIModelTableViewCell.h"
#include "AIResultTableViewCell.h"
#include "BreedDetailCell.h"
#include "ConsoleCapture.h"
#include "Localized.h"
#include "ManualQueue.h"
#include "MixedRaceTableViewCell.h"
#include "TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

// A breed table with a full entry, one without a name and nothing else.
PupkinRepository tableIn(const fs::path& home) {
  fs::path folder = home / "resources";
  // The folder has to exist first, because opening a file stream does not create directories.
  fs::create_directories(folder);
  std::ofstream(folder / "BreedInfos.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>labrador_retriever</key><dict><key>Name</key><string>Labrador Retriever</string></dict>
  <key>nameless</key><dict><key>Height</key><string>tall</string></dict>
</dict>
</plist>
)";
  return PupkinRepository(Bundle(folder));
}

// Counts the taps that reach it. The row does not keep its delegate alive, so a test has to hold
// the shared pointer for as long as it expects calls.
class RecordingModelDelegate : public AIModelTableViewCellDelegate {
 public:
  void didTapGenerateInsights() override { ++taps; }
  int taps = 0;
};

class RecordingResultDelegate : public AIResultTableViewCellDelegate {
 public:
  void didTapGenerateAgain() override { ++taps; }
  int taps = 0;
};

}  // namespace

TEST(MixedRaceRow, FormatsEachBreedWithOneDecimalAndJoinsThem) {
  TemporaryHome home;
  ConsoleCapture console;
  auto repository = tableIn(home.path());
  struct Case {
    const char* name;
    std::vector<Pupkin> breeds;
    std::string text;
  };
  // A breed without an entry is written with its identifier, but an entry without a name gives an
  // empty name, which leaves the leading blank. The digits are rounded and not cut:
  // 0.6499999761581421 is 64.99999… percent and becomes 65.0, where cutting would give 64.9.
  // Likewise 0.0004 is 0.04 percent and becomes 0.0.
  const std::vector<Case> cases = {
      {"table name and identifier",
       {{"labrador_retriever", 0.523}, {"beagle", 0.2}},
       "Labrador Retriever (52.3%), beagle (20.0%)"},
      {"a 32-bit 0.65 rounds up", {{"labrador_retriever", 0.6499999761581421}}, "Labrador Retriever (65.0%)"},
      {"certain", {{"labrador_retriever", 1.0}}, "Labrador Retriever (100.0%)"},
      {"almost nothing", {{"labrador_retriever", 0.0004}}, "Labrador Retriever (0.0%)"},
      {"an entry without a name", {{"nameless", 0.523}}, " (52.3%)"},
      {"none", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MixedRaceTableViewCell::topBreedsText(c.breeds, repository), c.text);
  }
}

TEST(MixedRaceRow, SeparatesFiveBreedsWithFourCommas) {
  TemporaryHome home;
  ConsoleCapture console;
  auto repository = tableIn(home.path());
  std::vector<Pupkin> five{{"a", 0.3}, {"b", 0.2}, {"c", 0.1}, {"d", 0.05}, {"e", 0.01}};
  std::string text = MixedRaceTableViewCell::topBreedsText(five, repository);
  std::size_t separators = 0;
  // Each search goes on two characters further, past the separator just found, so none is counted
  // twice. The percentages are written with a point here and cannot add a match.
  for (std::size_t at = text.find(", "); at != std::string::npos; at = text.find(", ", at + 2)) ++separators;
  EXPECT_EQ(separators, 4u);
  EXPECT_EQ(text, "a (30.0%), b (20.0%), c (10.0%), d (5.0%), e (1.0%)");
  EXPECT_EQ(MixedRaceTableViewCell::topBreedsText({{"a", 0.3}}, repository).find(", "), std::string::npos);
}

// A language that writes "52,3 %" gets its own way, through its catalogue.
TEST(MixedRaceRow, WritesPercentagesAsTheUsersLanguageDoes) {
  TemporaryHome home;
  ConsoleCapture console;
  auto repository = tableIn(home.path());
  // The pattern has one placeholder for the whole part and one for the tenth, so a catalogue can
  // change the decimal mark and the space before the sign. For 0.523 they are 52 and 3. Any other
  // text gets no translation and keeps its own wording.
  installTranslator([](std::string_view context, std::string_view text) -> std::optional<std::string> {
    if (context == "MixedRaceTableViewCell" && text == "%1.%2%") return "%1,%2\u00A0%";
    return std::nullopt;
  });
  EXPECT_EQ(MixedRaceTableViewCell::percentageText(0.523), "52,3\u00A0%");
  EXPECT_EQ(MixedRaceTableViewCell::percentageText(1.0), "100,0\u00A0%");
  EXPECT_EQ(MixedRaceTableViewCell::topBreedsText({{"labrador_retriever", 0.523}, {"beagle", 0.2}}, repository),
            "Labrador Retriever (52,3\u00A0%), beagle (20,0\u00A0%)");
  // The translator applies to the whole process and is taken out again, or later tests would see
  // its format. The last check shows that the plain form is back.
  installTranslator(nullptr);
  EXPECT_EQ(MixedRaceTableViewCell::percentageText(0.523), "52.3%");
}

TEST(BreedDetailRow, ShowsEveryTextUnchangedAndAnEmptyOriginAsEmpty) {
  auto cell = TableViewCellNib::of<BreedDetailCell>().instantiate("BreedDetailCell");
  auto row = std::static_pointer_cast<BreedDetailCell>(cell);
  PupkinDetails details;
  details.name = "Beagle";
  details.description = "A merry hound.";
  details.personality = "Friendly";
  details.height = "33-41 cm";
  details.weight = "9-11 kg";
  details.lifeSpan = "12-15 years";
  details.litterSize = "6";
  // Stands for a row that is used again. The details leave the origin unset, so configure() has to
  // write the empty text over the old one instead of skipping it.
  row->originLabel->setText("left over");
  row->configure(details);
  EXPECT_EQ(row->descriptionLabel->text(), "A merry hound.");
  EXPECT_EQ(row->personalityLabel->text(), "Friendly");
  EXPECT_EQ(row->heightLabel->text(), "33-41 cm");
  EXPECT_EQ(row->weightLabel->text(), "9-11 kg");
  EXPECT_EQ(row->lifeSpanLabel->text(), "12-15 years");
  EXPECT_EQ(row->litterSizeLabel->text(), "6");
  EXPECT_EQ(row->originLabel->text(), "");
}

TEST(BreedDetailRow, MadeInCodeItStartsWithoutOutletsAndConfiguresWithoutHarm) {
  // Labels are connected by the nib, so a row made this way has null outlets. configure() must get
  // by without them, and the test passes if it returns.
  BreedDetailCell row(TableViewCellStyle::defaultStyle, "BreedDetailCell");
  EXPECT_TRUE(row.outlets().empty());
  EXPECT_FALSE(row.descriptionLabel);
  row.configure(PupkinDetails{});
}

// Gives each test a fresh offer and profile row from their nibs. The queue is declared first, so
// it exists before the rows are made and is destroyed after them.
class InsightRows : public ::testing::Test {
 protected:
  ManualMainQueue main;
  std::shared_ptr<AIModelTableViewCell> offer = std::static_pointer_cast<AIModelTableViewCell>(
      TableViewCellNib::of<AIModelTableViewCell>().instantiate("AIModelTableViewCell"));
  std::shared_ptr<AIResultTableViewCell> profile = std::static_pointer_cast<AIResultTableViewCell>(
      TableViewCellNib::of<AIResultTableViewCell>().instantiate("AIResultTableViewCell"));
};

TEST_F(InsightRows, TheOfferShowsItsIdleOrGeneratingLook) {
  // The row goes to generating, back to idle and to generating again, so a change that works in
  // one direction alone would be noticed.
  for (bool generating : {true, false, true}) {
    SCOPED_TRACE(generating);
    offer->configure(generating);
    EXPECT_EQ(offer->AIImageView->isHidden(), generating);
    EXPECT_EQ(offer->insightsLabel->isHidden(), generating);
    EXPECT_EQ(offer->activityIndicator->isHidden(), !generating);
    // The indicator keeps animating in both looks. Just its hidden state changes, so the spinner
    // needs no restart when it comes back.
    EXPECT_TRUE(offer->activityIndicator->isAnimating());
  }
}

TEST_F(InsightRows, ATapReachesTheDelegateOnceHoweverOftenTheRowWasConfigured) {
  auto delegate = std::make_shared<RecordingModelDelegate>();
  offer->delegate = delegate;
  // If configure() added a tap recognizer on each call, the one tap below would be counted three
  // times.
  offer->configure(false);
  offer->configure(true);
  offer->configure(false);
  offer->overlayView->tap();
  EXPECT_EQ(delegate->taps, 1);

  delegate.reset();
  offer->overlayView->tap();  // the delegate is gone: nothing happens
}

TEST_F(InsightRows, TheButtonAreaGetsItsPurpleToPinkGradientAfterEachLayoutPass) {
  offer->setNeedsLayout();
  main->runUntilIdle();
  auto gradient = offer->buttonBGView->gradientLayer();
  ASSERT_TRUE(gradient);
  EXPECT_EQ(gradient->startColor, Color::purple());
  EXPECT_EQ(gradient->endColor, Color::systemPink());
  // The points are fractions of the view's size. From (0, 0.5) to (1, 0.5) the colour runs
  // straight from left to right at half height.
  EXPECT_EQ(gradient->startX, 0);
  EXPECT_EQ(gradient->startY, 0.5);
  EXPECT_EQ(gradient->endX, 1);
  EXPECT_EQ(gradient->endY, 0.5);
  EXPECT_TRUE(offer->buttonBGView->clipsToBounds());

  // The gradient comes a turn after the pass, and only while the row exists.
  offer->buttonBGView->setGradientLayer(std::nullopt);
  offer->setNeedsLayout();
  offer->layoutIfNeeded();
  EXPECT_FALSE(offer->buttonBGView->gradientLayer());
  // The row is destroyed with that work still waiting in the queue. Running the queue then must
  // not touch the row.
  offer.reset();
  main->runUntilIdle();
}

TEST_F(InsightRows, TheProfileFillsSixLabelsKeepsEmptySectionsAndLaysItselfOut) {
  auto delegate = std::make_shared<RecordingResultDelegate>();
  profile->delegate = delegate;
  // The fields go by position: description, home and owner, diet, health, exercise, funny detail.
  // Health is left empty on purpose.
  DogFacts facts{"Overview.", "Home.", "Diet.", "", "Exercise.", "Fun."};
  int passes = profile->layoutPassCount();
  profile->configure(facts);
  // configure() lays the row out itself, exactly once, instead of waiting for the next pass.
  EXPECT_EQ(profile->layoutPassCount(), passes + 1);
  EXPECT_EQ(profile->descriptionLabel->text(), "Overview.");
  EXPECT_EQ(profile->homeAndOwnerLabel->text(), "Home.");
  EXPECT_EQ(profile->dietLabel->text(), "Diet.");
  EXPECT_EQ(profile->healthLabel->text(), "");
  // A section without text keeps its place: the label is empty but its stack stays visible.
  EXPECT_FALSE(profile->healthStackView->isHidden());
  EXPECT_EQ(profile->exerciseLabel->text(), "Exercise.");
  EXPECT_EQ(profile->funnyDetailLabel->text(), "Fun.");
  EXPECT_EQ(profile->healthStackView->arrangedSubviews().front(), profile->healthLabel);

  // The action is sent by its name, so the string has to match the name the row registers for its
  // handler.
  profile->sendAction("generateAgainTapped");
  EXPECT_EQ(delegate->taps, 1);
  delegate.reset();
  // With the delegate gone, the tap has to pass without effect.
  profile->generateAgainTapped();
}

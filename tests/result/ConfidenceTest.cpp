// How sure the result screen says it is: "likely" after a name that is not
// sure, the bar of how sure under a name, and the mix as bars.
#include "MixedRaceTableViewCell.h"
#include "ResultFixture.h"

namespace {

// Checks how confidence numbers turn into what the result screen shows. The first test puts a new
// screen up for each case and reads its name, "likely" label and bar; the second reads the mix row
// from such a screen. The third configures one row directly, several times over, to see its own
// ordering and what it leaves behind. Both row tests read the visible bars back as plain values
// and compare whole lists, so order and count matter as well as content.
class ResultConfidence : public ResultFixture {};

// Equality compares the progress exactly, so an expected bar must hold the very number the breed
// was given, not the rounded percentage.
struct Bar {
  std::string name;
  std::string percent;
  double progress;
  friend bool operator==(const Bar&, const Bar&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Bar;
// failed comparisons then print readable bars.
void PrintTo(const Bar& bar, std::ostream* out) {
  *out << bar.name << " " << bar.percent << " " << bar.progress;
}

// The bars the row shows, top to bottom.
std::vector<Bar> shownBars(const MixedRaceTableViewCell& row) {
  std::vector<Bar> bars;
  // Bars, names and percentages are parallel lists: one index is one line of the row.
  for (std::size_t i = 0; i < row.breedBars.size(); ++i) {
    if (row.breedBars[i]->isHidden()) continue;
    bars.push_back({row.breedBarNameLabels[i]->text(), row.breedBarPercentLabels[i]->text(),
                    row.breedBars[i]->progress()});
  }
  return bars;
}

}  // namespace

TEST_F(ResultConfidence, LikelyFollowsANameOnlyBetweenTheMixLineAndSure) {
  struct Case {
    const char* name;
    std::vector<Pupkin> breeds;
    std::string label;
    bool likely;
    std::optional<std::string> sure;  // the percentage under the name, none for no bar
  };
  // A single name needs more than 0.65, and "likely" goes with it up to and including 0.8. The
  // long decimals are 0.65 and 0.8 as 32-bit floats widened to double: the first falls just below
  // its line, the second just above, so each lands on a definite side.
  const std::vector<Case> cases = {
      {"exactly the mix line is a mix", {{"beagle", 0.65}, {"pug", 0.2}}, "Mixed Breed", false, std::nullopt},
      {"a 32-bit 0.65 is a mix too", {{"beagle", 0.6499999761581421}}, "Mixed Breed", false, std::nullopt},
      {"just over the mix line", {{"beagle", 0.6500001}}, "Beagle", true, "65.0%"},
      {"in the band", {{"beagle", 0.72}, {"pug", 0.2}}, "Beagle", true, "72.0%"},
      {"exactly 0.8 is still only likely", {{"beagle", 0.8}}, "Beagle", true, "80.0%"},
      {"a 32-bit 0.8 lies above it", {{"beagle", 0.800000011920929}}, "Beagle", false, "80.0%"},
      {"sure", {{"beagle", 0.95}}, "Beagle", false, "95.0%"},
      {"certain", {{"beagle", 1.0}}, "Beagle", false, "100.0%"},
      {"a mix", {{"beagle", 0.4}, {"pug", 0.3}}, "Mixed Breed", false, std::nullopt},
      {"a breed the table cannot name", {{"not_a_breed", 0.7}}, "", false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(resultOf(c.breeds));
    EXPECT_EQ(screen->breedNameLabel->text(), c.label) << "the name stays the name alone";
    EXPECT_EQ(!screen->likelyLabel->isHidden(), c.likely);
    // The text is expected even while the label is hidden; only its visibility changes.
    EXPECT_EQ(screen->likelyLabel->text(), "likely");
    EXPECT_EQ(!screen->confidenceBar->isHidden(), c.sure.has_value());
    EXPECT_EQ(!screen->confidenceLabel->isHidden(), c.sure.has_value());
    if (c.sure) {
      // Each case lists its likeliest breed first, so front() is the one shown. The bar keeps the
      // unrounded value: 0.6500001 reads "65.0%" but is not drawn as 0.65.
      EXPECT_DOUBLE_EQ(screen->confidenceBar->progress(), c.breeds.front().confidence);
      EXPECT_EQ(screen->confidenceLabel->text(), *c.sure);
    }
  }
}

TEST_F(ResultConfidence, AMixDrawsItsFiveLikeliestBreedsAsBarsHighestFirstAndKeepsItsText) {
  // Seven breeds out of order, the highest at 0.4 and so a mix. Sorted, 0.05 and 0.03 come sixth
  // and seventh and drop out. The breed without a table name stays, under its raw identifier.
  show(resultOf({{"pug", 0.05}, {"beagle", 0.4}, {"basset", 0.1}, {"not_a_breed", 0.2}, {"boxer", 0.03},
                 {"chow", 0.15}, {"briard", 0.07}}));
  auto mixed = std::dynamic_pointer_cast<MixedRaceTableViewCell>(row(0));
  ASSERT_TRUE(mixed);
  EXPECT_EQ(shownBars(*mixed), (std::vector<Bar>{{"Beagle", "40.0%", 0.4},
                                                 {"not_a_breed", "20.0%", 0.2},
                                                 {"Chow Chow", "15.0%", 0.15},
                                                 {"Basset Hound", "10.0%", 0.1},
                                                 {"Briard", "7.0%", 0.07}}));
  EXPECT_EQ(mixed->topBreedsLabel->text(),
            "Beagle (40.0%), not_a_breed (20.0%), Chow Chow (15.0%), Basset Hound (10.0%), Briard (7.0%)")
      << "what a screen reader says";
}

TEST_F(ResultConfidence, TheBarsAreOrderedByTheRowItselfAndAReusedRowHidesWhatItNoLongerLists) {
  auto cell = TableViewCellNib::of<MixedRaceTableViewCell>().instantiate("MixedRaceTableViewCell");
  auto row = std::static_pointer_cast<MixedRaceTableViewCell>(cell);

  // Equals keep the order given.
  row->configure({{"pug", 0.1}, {"beagle", 0.3}, {"basset", 0.1}, {"boxer", 0.5}});
  // Pug and Basset Hound tie at 0.1, and Pug was given first, so it stays above.
  EXPECT_EQ(shownBars(*row), (std::vector<Bar>{{"Boxer", "50.0%", 0.5},
                                               {"Beagle", "30.0%", 0.3},
                                               {"Pug", "10.0%", 0.1},
                                               {"Basset Hound", "10.0%", 0.1}}));
  EXPECT_EQ(row->topBreedsLabel->text(), "Pug (10.0%), Beagle (30.0%), Basset Hound (10.0%), Boxer (50.0%)")
      << "the text keeps the order it is given";

  // Same row, now with one breed: three of the four bars shown before must be hidden again, or old
  // breeds would linger under the new one.
  row->configure({{"beagle", 0.6}});
  EXPECT_EQ(shownBars(*row), (std::vector<Bar>{{"Beagle", "60.0%", 0.6}}));
  // An empty list is valid input and leaves no bar showing.
  row->configure({});
  EXPECT_EQ(shownBars(*row), std::vector<Bar>{});
}

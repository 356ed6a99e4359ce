// The breed table read as a catalogue: figures out of free-form texts, size
// groups, countries, and two breeds compared.
#include <gtest/gtest.h>

#include <algorithm>

#include <set>

#include "BreedCatalog.h"
#include "LocalizedBreedName.h"
#include "BreedComparison.h"

namespace {

// One text, the unit to look for, and the range expected; nullopt means that no figure stands
// before that unit.
struct FigureCase {
  const char* text;
  const char* unit;
  std::optional<FigureRange> expected;
};

TEST(BreedCatalog, ReadsFiguresAndRangesBeforeTheirUnit) {
  // Several figures before the same unit merge into the lowest and highest: 36–52 kg and 32–43 kg
  // give {32, 52}, with the pounds in brackets left out. A lone figure gives a range with equal
  // ends. The unit may be just the start of a word, as "pupp" is for "puppies", and a hyphen joins
  // a range as well as an en dash.
  const FigureCase cases[] = {
      {"Males 36\u201352 kg (80\u2013115 lb), females 32\u201343 kg (70\u201395 lb)", "kg", FigureRange{32, 52}},
      {"Up to 3.2 kg (7 lb)", "kg", FigureRange{3.2, 3.2}},
      {"Males about 6.5 kg (14.5 lb), females slightly less", "kg", FigureRange{6.5, 6.5}},
      {"33-40 cm (13-15.5 in)", "cm", FigureRange{33, 40}},
      {"7\u201310 years", "year", FigureRange{7, 10}},
      {"1\u20134 puppies", "pupp", FigureRange{1, 4}},
      {"Males 36\u201352 kg", "lb", std::nullopt},
      {"", "kg", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(BreedCatalog::figures(c.text, c.unit), c.expected) << c.text;
}

TEST(BreedCatalog, EveryShippedBreedHasANameACountryAndASizeGroup) {
  auto breeds = BreedCatalog::all(PupkinRepository());
  ASSERT_EQ(breeds.size(), 118u);
  for (const auto& breed : breeds) {
    EXPECT_FALSE(breed.name().empty()) << breed.identifier;
    EXPECT_FALSE(breed.countries.empty()) << breed.identifier;
    // size is optional: this checks that a group was found at all; the table further down checks
    // which one for six breeds.
    EXPECT_TRUE(breed.size) << breed.identifier;
  }
  EXPECT_TRUE(std::is_sorted(breeds.begin(), breeds.end(),
                             [](const auto& a, const auto& b) { return a.name() < b.name(); }));

  const std::pair<const char*, SizeGroup> sizes[] = {
      {"chihuahua", SizeGroup::toy},         {"pug", SizeGroup::small},
      {"beagle", SizeGroup::medium},         {"labrador_retriever", SizeGroup::large},
      {"bernese_mountain_dog", SizeGroup::large}, {"saint_bernard", SizeGroup::giant},
  };
  for (const auto& [identifier, size] : sizes) {
    // The result is dereferenced unchecked, so each identifier in the table has to be in the
    // repository.
    EXPECT_EQ(BreedCatalog::summary(PupkinRepository(), identifier)->size, size) << identifier;
  }
  auto origins = BreedCatalog::origins(breeds);
  ASSERT_GT(origins.size(), 10u);
  EXPECT_TRUE(std::is_sorted(origins.begin(), origins.end(),
                             [](const std::string& a, const std::string& b) { return shownTextBefore(a, b); }))
      << "in the order they are shown";
  // A set drops repeats, so equal sizes mean that no country is listed twice.
  EXPECT_EQ(std::set<std::string>(origins.begin(), origins.end()).size(), origins.size()) << "each once";
  // Exactly one also requires England to be present, which the check for repeats alone would not.
  EXPECT_EQ(std::count(origins.begin(), origins.end(), "England"), 1);
}

TEST(BreedCatalog, CountriesLeaveDetailsInBracketsAsideAndSplitJointOrigins) {
  // "and" splits a joint origin, and the countries keep the order of the text.
  EXPECT_EQ(BreedCatalog::countries("Germany and France"), (std::vector<std::string>{"Germany", "France"}));
  // What stands in brackets is dropped even when it names a country itself, so China is no origin
  // here.
  EXPECT_EQ(BreedCatalog::countries("Tibet (China)"), std::vector<std::string>{"Tibet"});
  EXPECT_EQ(BreedCatalog::countries("England (from French stock)"), std::vector<std::string>{"England"});
  EXPECT_TRUE(BreedCatalog::countries("").empty());
}

TEST(BreedCatalog, SearchSizeAndCountryNarrowTogether) {
  auto bernese = *BreedCatalog::summary(PupkinRepository(), "bernese_mountain_dog");
  // Case and the leading space do not count, and a filter of nullopt lets every breed through.
  EXPECT_TRUE(BreedCatalog::matches(bernese, " BERN", std::nullopt, std::nullopt));
  // An empty search text matches too, which leaves the decision to the size and the country.
  EXPECT_TRUE(BreedCatalog::matches(bernese, "", SizeGroup::large, std::string("Switzerland")));
  EXPECT_FALSE(BreedCatalog::matches(bernese, "", SizeGroup::giant, std::nullopt));
  // The country has to be one of the breed's own as countries() reads them; a related word such as
  // "Swiss" does not do.
  EXPECT_FALSE(BreedCatalog::matches(bernese, "", std::nullopt, std::string("Swiss")));
  EXPECT_FALSE(BreedCatalog::matches(bernese, "saint", std::nullopt, std::nullopt));
}

TEST(BreedComparison, BerneseAndSaintBernardDifferInSizeButShareTheirCountry) {
  PupkinRepository repository;
  // The first breed is the left side and the second the right. The lines come in a fixed order,
  // checked first because the checks after it go by index.
  auto lines = compareBreeds(*BreedCatalog::summary(repository, "bernese_mountain_dog"),
                             *BreedCatalog::summary(repository, "saint_bernard"));
  std::vector<std::string> captions;
  for (const auto& line : lines) captions.push_back(line.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Size", "Height", "Weight", "Life Span", "Litter Size", "Origin",
                                                "Temperament"}));
  using D = ComparisonLine::Difference;
  // Size is compared by group: large for the Bernese against giant for the Saint Bernard, so the
  // right side has more.
  EXPECT_EQ(lines[0].difference, D::rightMore);
  EXPECT_EQ(lines[1].difference, D::rightMore);
  EXPECT_EQ(lines[1].note, "Saint Bernard is taller");
  EXPECT_EQ(lines[2].note, "Saint Bernard is heavier");
  EXPECT_EQ(lines[5].difference, D::same);
  EXPECT_EQ(lines[5].note, "Both from Switzerland");
  // A line that is not compared does not count as differing, although its difference is not "same"
  // either.
  EXPECT_EQ(lines[6].difference, D::notCompared);
  EXPECT_FALSE(lines[6].differs());

  // The other way round, the other side is the larger one; a breed with
  // itself differs nowhere.
  auto reversed = compareBreeds(*BreedCatalog::summary(repository, "saint_bernard"),
                                *BreedCatalog::summary(repository, "bernese_mountain_dog"));
  EXPECT_EQ(reversed[1].difference, D::leftMore);
  auto self = compareBreeds(*BreedCatalog::summary(repository, "pug"), *BreedCatalog::summary(repository, "pug"));
  // This takes in the temperament line as well, which passes because it is not compared.
  for (const auto& line : self) EXPECT_FALSE(line.differs()) << line.caption;
}

}  // namespace

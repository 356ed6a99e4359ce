#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Localized.h"
#include "LocalizedBreedName.h"

namespace {

// A few breed names in German, installed for the test.
class BreedNameSearch : public ::testing::Test {
 protected:
  BreedNameSearch() { installGerman(); }
  ~BreedNameSearch() override { installTranslator(nullptr); }
  static void installGerman() {
    installTranslator([](std::string_view context, std::string_view text) -> std::optional<std::string> {
      static const std::map<std::string_view, std::string> german = {
          {"German Shepherd", "Deutscher Schäferhund"}, {"Pug", "Mops"},           {"Dalmatian", "Dalmatiner"},
          {"Austrian Pinscher", "Österreichischer Pinscher"}, {"Otterhound", "Otterhund"}};
      auto found = german.find(text);
      if (context != "Breed" || found == german.end()) return std::nullopt;
      return found->second;
    });
  }
  static std::vector<std::string> ordered(std::vector<std::string> names) {
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return breedNameBefore(a, b); });
    return names;
  }
};

}  // namespace

TEST_F(BreedNameSearch, FindsTheEnglishNameOrTheNameAsShownInAnyCase) {
  struct Case {
    const char* name;
    const char* search;
    bool found;
  } cases[] = {
      {"German Shepherd", "shep", true},
      {"German Shepherd", "GERMAN S", true},
      {"German Shepherd", "schäfer", true},    // the name as shown
      {"German Shepherd", "deutscher", true},
      {"German Shepherd", "  shepherd ", true},  // spaces around the search are not the user's meaning
      {"German Shepherd", "", true},
      {"German Shepherd", "   ", true},
      {"German Shepherd", "pug", false},
      {"German Shepherd", "shepherd dog", false},
      {"Pug", "deutscher", false},  // a translation belongs to its own breed
      {"Pug", "PUG", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(breedNameContains(c.name, c.search), c.found) << c.name << " / \"" << c.search << '"';
  }
}

// A list is in the order of the names as shown, an umlaut with its letter
// (Österreichischer before Otterhund, not after every Z).
TEST_F(BreedNameSearch, OrdersByTheNameAsShownWithUmlautsBesideTheirLetters) {
  const std::vector<std::string> breeds = {"Pug", "Otterhound", "German Shepherd", "beagle", "Austrian Pinscher",
                                           "Dalmatian", "Zwergspitz"};
  EXPECT_EQ(ordered(breeds), (std::vector<std::string>{"beagle", "Dalmatian", "German Shepherd", "Pug",
                                                       "Austrian Pinscher", "Otterhound", "Zwergspitz"}));
  installTranslator(nullptr);
  EXPECT_EQ(ordered(breeds), (std::vector<std::string>{"Austrian Pinscher", "beagle", "Dalmatian", "German Shepherd",
                                                       "Otterhound", "Pug", "Zwergspitz"}));
}

#include <gtest/gtest.h>

#include "Localized.h"
#include "LocalizedBreedName.h"

namespace {

// One breed name in German, installed for the test.
class BreedNameSearch : public ::testing::Test {
 protected:
  BreedNameSearch() {
    installTranslator([](std::string_view context, std::string_view text) -> std::optional<std::string> {
      if (context == "Breed" && text == "German Shepherd") return "Deutscher Schäferhund";
      return std::nullopt;
    });
  }
  ~BreedNameSearch() override { installTranslator(nullptr); }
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

/*
 * Checks the lookup of user-visible text through an installable translator, and the filling of
 * numbered placeholders. The translator is shared state set by installTranslator, so the fixture
 * installs a lambda over its own catalogue and takes it out again in its destructor. Questions put
 * to that lambda are logged in asked, which lets a test see what was looked up as well as what
 * came back. The placeholder test needs no translator.
 */
#include <gtest/gtest.h>

#include <map>

#include "Localized.h"

namespace {

// A German catalogue of two messages, installed for one test.
class LocalizedText : public ::testing::Test {
 protected:
  // The lambda holds this, so it has to go before the maps it reads are destroyed; a destructor
  // body runs ahead of the members' own destruction.
  ~LocalizedText() override { installTranslator(nullptr); }
  void installGerman() {
    installTranslator([this](std::string_view context, std::string_view text) -> std::optional<std::string> {
      // Logged before the search, so a miss is recorded too.
      asked.emplace_back(context, text);
      auto found = catalogue.find({std::string(context), std::string(text)});
      // No entry gives nullopt, while Pug's empty entry is returned as an empty string.
      // localized() has to turn both into the English text.
      if (found == catalogue.end()) return std::nullopt;
      return found->second;
    });
  }
  std::map<std::pair<std::string, std::string>, std::string> catalogue{
      {{"SettingsViewController", "Keep history"}, "Verlauf behalten"},
      {{"Breed", "German Shepherd"}, "Deutscher Schäferhund"},
      {{"Breed", "Pug"}, ""},  // listed, not yet translated
  };
  std::vector<std::pair<std::string, std::string>> asked;
};

}  // namespace

TEST_F(LocalizedText, WithoutATranslatorTheEnglishTextComesBack) {
  EXPECT_EQ(localized("SettingsViewController", "Keep history"), "Keep history");
  EXPECT_EQ(localized("Breed", std::string("German Shepherd")), "German Shepherd");
}

TEST_F(LocalizedText, AnInstalledTranslatorAnswersByContextAndText) {
  installGerman();
  EXPECT_EQ(localized("SettingsViewController", "Keep history"), "Verlauf behalten");
  EXPECT_EQ(localized("Breed", "German Shepherd"), "Deutscher Schäferhund");
  EXPECT_EQ(localized("HistoryViewController", "Keep history"), "Keep history") << "another context is another message";
  // The miss did reach the translator, with the new context.
  EXPECT_EQ(asked.back(), (std::pair<std::string, std::string>{"HistoryViewController", "Keep history"}));
}

TEST_F(LocalizedText, AMissingOrEmptyTranslationFallsBackToEnglish) {
  installGerman();
  struct Case {
    const char* context;
    const char* text;
  } cases[] = {
      {"Breed", "Pug"}, {"Breed", "Beagle"}, {"ScanViewController", "Dog found"}, {"Breed", "a name typed by you"}};
  for (const auto& c : cases) EXPECT_EQ(localized(c.context, c.text), c.text) << c.context << " / " << c.text;
  EXPECT_EQ(localized("Breed", ""), "") << "an empty text stays empty and is not looked up";
  installTranslator(nullptr);
  EXPECT_EQ(localized("SettingsViewController", "Keep history"), "Keep history") << "removing it goes back to English";
}

// Placeholders count from 1, so "%2, %1" with {"18:40", "Sa"} gives "Sa, 18:40". A number past the
// last argument stays as written, and so does a bare percent sign.
TEST(LocalizedArguments, NumberedPlaceholdersTakeTheirArgumentsInAnyOrder) {
  struct Case {
    const char* text;
    std::vector<std::string> arguments;
    const char* expected;
  } cases[] = {
      {"Do you enjoy %1?", {"Woofsy"}, "Do you enjoy Woofsy?"},
      {"%2, %1", {"18:40", "Sa"}, "Sa, 18:40"},
      {"%1 %1", {"ja"}, "ja ja"},
      {"100% sure, %1", {"Pug"}, "100% sure, Pug"},
      {"%3 has no argument", {"x"}, "%3 has no argument"},
      {"ends with %", {}, "ends with %"},
      {"an argument with %2 inside: %1", {"%2"}, "an argument with %2 inside: %2"},
  };
  for (const auto& c : cases) {
    std::string result;
    // A braced list has its length fixed in the source, hence one call per argument count. A case
    // with three arguments would need a fourth branch, or result stays empty.
    if (c.arguments.empty()) result = withArguments(c.text, {});
    if (c.arguments.size() == 1) result = withArguments(c.text, {c.arguments[0]});
    if (c.arguments.size() == 2) result = withArguments(c.text, {c.arguments[0], c.arguments[1]});
    EXPECT_EQ(result, c.expected) << c.text;
  }
}

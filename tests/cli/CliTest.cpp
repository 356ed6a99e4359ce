#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "AnalyticsClient.h"
#include "CliRunner.h"
#include "StateDirectories.h"
#include "TemporaryHome.h"
#include "UserDefaults.h"

class Cli : public ::testing::Test {
 protected:
  TemporaryHome home;  // woofsy-cli inherits $WOOFSY_HOME
};

TEST_F(Cli, DefaultsCommandsShareTheAppsStoreWithEachKindOfValue) {
  struct Case {
    const char* value;
    DefaultsValue expected;
  };
  for (const auto& [value, expected] : std::vector<Case>{{"true", true},
                                                         {"false", false},
                                                         {"42", std::int64_t{42}},
                                                         {"0.5", 0.5},
                                                         {"'two words'", std::string("two words")}}) {
    ASSERT_EQ(runCli(std::string("defaults set KEY ") + value).status, 0) << value;
    UserDefaults store(StateDirectories::config() / "defaults.sqlite");
    EXPECT_EQ(store.object("KEY"), expected) << value;
  }
  EXPECT_EQ(runCli("defaults get KEY").out, "two words\n");
  EXPECT_EQ(runCli("defaults list").out, "KEY = two words\n");
  EXPECT_EQ(runCli("defaults delete KEY").status, 0);
  EXPECT_EQ(runCli("defaults get KEY").status, 1);
}

TEST_F(Cli, UsageDataReadsAsTheAppSeesIt) {
  EXPECT_EQ(runCli("defaults get SEND_USAGE_DATA").out, "true\n") << "on until switched off";
  EXPECT_EQ(runCli("defaults list").out, "") << "an unwritten default is not stored";
  ASSERT_EQ(runCli("defaults set SEND_USAGE_DATA false").status, 0);
  EXPECT_EQ(runCli("defaults get SEND_USAGE_DATA").out, "false\n");
  ASSERT_EQ(runCli("defaults delete SEND_USAGE_DATA").status, 0);
  EXPECT_EQ(runCli("defaults get SEND_USAGE_DATA").out, "true\n");
}

TEST_F(Cli, BadUsageExitsWithTwo) {
  for (const char* arguments : {"", "nonsense", "defaults", "defaults get", "defaults set ONLY_KEY", "analytics x"}) {
    EXPECT_EQ(runCli(arguments).status, 2) << "woofsy-cli " << arguments;
  }
  EXPECT_EQ(runCli("--help").status, 0);
  EXPECT_NE(runCli("--version").out.find("woofsy-cli "), std::string::npos);
}

TEST_F(Cli, AnalyticsListsTheLoggedEventsOldestFirst) {
  {
    AnalyticsClient client(StateDirectories::data() / "analytics.sqlite");
    client.logEvent("started_tutorial");
    client.logEvent("developer_tapped");
  }
  auto result = runCli("analytics");
  EXPECT_EQ(result.status, 0);
  auto first = result.out.find("started_tutorial");
  auto second = result.out.find("developer_tapped");
  ASSERT_NE(first, std::string::npos) << result.out;
  ASSERT_NE(second, std::string::npos) << result.out;
  EXPECT_LT(first, second);
}

TEST_F(Cli, AnalyticsReadsRowsWithNullColumnsAndParametersNestedTooDeep) {
  // A log written by something other than the app: no NOT NULL constraints.
  const auto file = StateDirectories::data() / "analytics.sqlite";
  std::filesystem::create_directories(file.parent_path());
  const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
  const std::string sql =
      "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT, name TEXT, parameters TEXT);"
      "INSERT INTO events (time, name, parameters) VALUES (NULL, 'no_time', NULL), ('2026-01-01T00:00:00Z', NULL, "
      "NULL), ('2026-01-01T00:00:01Z', 'deep', '{\"k\":" + deep + "}'), ('2026-01-01T00:00:02Z', 'last', NULL);";
  ASSERT_EQ(runShell("sqlite3 '" + file.string() + "'", sql).status, 0);

  auto result = runCli("analytics");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("no_time"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("last"), std::string::npos) << result.out;
}

TEST_F(Cli, ProfileFromTheCacheShowsNoControlCharacters) {
  nlohmann::json profile = {{"description", "Merry\x1b]0;owned\x07 hound.\x1b[2J"}, {"homeAndOwner", "a"},
                            {"diet", "b"},  {"health", "c"}, {"suggestedExercise", "d"}, {"funnyDetail", "e"}};
  const std::string cache = nlohmann::json{{"Beagle", profile}}.dump();
  {
    UserDefaults store(StateDirectories::config() / "defaults.sqlite");
    store.set(Data(cache.begin(), cache.end()), "LLM_CACHE");
  }
  auto result = runShell("env -u WOOFSY_LLM_URL " + std::string(WOOFSY_CLI) + " profile Beagle");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Description: Merry]0;owned hound.[2J\n"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find_first_of("\x1b\x07"), std::string::npos);
}

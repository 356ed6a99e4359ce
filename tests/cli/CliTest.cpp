#include <gtest/gtest.h>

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

/*
 * Checks which logged events reach the shared AnalyticsClient, in what order and with what
 * parameters, while the tests flip SEND_USAGE_DATA in the fixture's store.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "QRAnalytics.h"

using Analytics = AppFixture;

TEST_F(Analytics, EventsPassOnlyWhileUsageDataIsOnAndDroppedOnesAreGone) {
  QRAnalytics::log("developer_tapped");
  store().set(false, "SEND_USAGE_DATA");
  QRAnalytics::log("positive_review");
  QRAnalytics::log("negative_review");
  store().set(true, "SEND_USAGE_DATA");
  QRAnalytics::log("started_tutorial");
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"developer_tapped", "started_tutorial"}));
}

TEST_F(Analytics, TheSwitchHoldsAcrossProcesses) {
  store().set(false, "SEND_USAGE_DATA");
  // Resets the shared objects but keeps the home, so the switch has to come back from what was
  // stored.
  forgetProcess();
  QRAnalytics::log("developer_tapped");
  EXPECT_TRUE(eventNames().empty());
}

TEST_F(Analytics, EventsWithoutParametersKeepThemAbsentAndParametersArriveUnchanged) {
  QRAnalytics::log("started_tutorial");
  QRAnalytics::log("custom", AnalyticsParameters{{"k", "v"}});
  auto events = AnalyticsClient::shared()->events();
  // Stops the test here on a wrong count, because the lines below index both events.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_FALSE(events[0].parameters.has_value());
  EXPECT_EQ(events[1].parameters, (AnalyticsParameters{{"k", "v"}}));
}

/*
 * Gates events on the stored usage-data flag, so callers can log without checking it themselves.
 */
#include "QRAnalytics.h"

#include "UserSettings.h"

void QRAnalytics::log(const std::string& event, const std::optional<AnalyticsParameters>& parameters) {
  auto& settings = UserSettings::shared();
  if (!settings.userDefaults->boolForKey(settings.sendUsageDataKey)) return;
  AnalyticsClient::shared()->logEvent(event, parameters);
}

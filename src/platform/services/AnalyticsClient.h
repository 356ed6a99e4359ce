#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

using AnalyticsParameters = std::map<std::string, std::string>;

struct AnalyticsEvent {
  std::int64_t id = 0;
  std::string time;  // UTC, ISO 8601
  std::string name;
  std::optional<AnalyticsParameters> parameters;  // absent, not empty, when none were given
};

// The usage-analytics client. Nothing leaves the machine: events are appended
// to a table in analytics.sqlite in StateDirectories::data(), where the user
// (and woofsy-cli analytics) can read them. Safe from any thread; logging
// never fails in a way the caller sees.
class AnalyticsClient {
 public:
  explicit AnalyticsClient(std::filesystem::path file);
  ~AnalyticsClient();
  AnalyticsClient(const AnalyticsClient&) = delete;
  AnalyticsClient& operator=(const AnalyticsClient&) = delete;

  static std::shared_ptr<AnalyticsClient> shared();
  static void resetSharedForTesting();

  // Opens the log. Called once at launch; events logged before are still kept.
  void configure();
  bool isConfigured() const;
  void logEvent(const std::string& name, const std::optional<AnalyticsParameters>& parameters = std::nullopt);
  // Every event logged, oldest first.
  std::vector<AnalyticsEvent> events() const;

 private:
  bool openIfNeeded() const;

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  mutable sqlite3* db_ = nullptr;
  bool configured_ = false;
};

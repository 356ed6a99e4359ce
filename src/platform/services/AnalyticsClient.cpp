#include "AnalyticsClient.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "Console.h"
#include "StateDirectories.h"

namespace fs = std::filesystem;

namespace {
std::mutex& sharedMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<AnalyticsClient>& sharedClient() {
  static std::shared_ptr<AnalyticsClient> client;
  return client;
}
}  // namespace

AnalyticsClient::AnalyticsClient(fs::path file) : file_(std::move(file)) {}

AnalyticsClient::~AnalyticsClient() { sqlite3_close(db_); }

std::shared_ptr<AnalyticsClient> AnalyticsClient::shared() {
  std::lock_guard lock(sharedMutex());
  if (!sharedClient()) sharedClient() = std::make_shared<AnalyticsClient>(StateDirectories::data() / "analytics.sqlite");
  return sharedClient();
}

void AnalyticsClient::resetSharedForTesting() {
  std::lock_guard lock(sharedMutex());
  sharedClient().reset();
}

bool AnalyticsClient::openIfNeeded() const {
  if (db_) return true;
  std::error_code ignored;
  fs::create_directories(file_.parent_path(), ignored);
  if (sqlite3_open(file_.c_str(), &db_) != SQLITE_OK) {
    Console::print("Analytics log " + file_.string() + " cannot be opened: " + sqlite3_errmsg(db_));
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  const char* setup =
      "PRAGMA busy_timeout = 5000; PRAGMA journal_mode = WAL;"
      "CREATE TABLE IF NOT EXISTS events ("
      "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
      "  time TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),"
      "  name TEXT NOT NULL,"
      "  parameters TEXT);";
  if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
    Console::print("Analytics log " + file_.string() + " is unusable: " + sqlite3_errmsg(db_));
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  return true;
}

void AnalyticsClient::configure() {
  std::lock_guard lock(mutex_);
  configured_ = true;
  openIfNeeded();
}

bool AnalyticsClient::isConfigured() const {
  std::lock_guard lock(mutex_);
  return configured_;
}

void AnalyticsClient::logEvent(const std::string& name, const std::optional<AnalyticsParameters>& parameters) {
  std::lock_guard lock(mutex_);
  if (!openIfNeeded()) return;
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(db_, "INSERT INTO events (name, parameters) VALUES (?1, ?2);", -1, &insert, nullptr) !=
      SQLITE_OK) {
    return;
  }
  sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  if (parameters) {
    std::string json = nlohmann::json(*parameters).dump();
    sqlite3_bind_text(insert, 2, json.c_str(), -1, SQLITE_TRANSIENT);
  } else {
    sqlite3_bind_null(insert, 2);
  }
  sqlite3_step(insert);
  sqlite3_finalize(insert);
}

std::vector<AnalyticsEvent> AnalyticsClient::events() const {
  std::lock_guard lock(mutex_);
  std::vector<AnalyticsEvent> events;
  if (!openIfNeeded()) return events;
  sqlite3_stmt* query = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT id, time, name, parameters FROM events ORDER BY id;", -1, &query, nullptr) !=
      SQLITE_OK) {
    return events;
  }
  while (sqlite3_step(query) == SQLITE_ROW) {
    AnalyticsEvent event;
    event.id = sqlite3_column_int64(query, 0);
    event.time = reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
    event.name = reinterpret_cast<const char*>(sqlite3_column_text(query, 2));
    if (sqlite3_column_type(query, 3) != SQLITE_NULL) {
      auto parsed = nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(query, 3)), nullptr,
                                          /*allow_exceptions=*/false);
      AnalyticsParameters map;
      if (parsed.is_object()) {
        for (auto& [key, value] : parsed.items()) map[key] = value.is_string() ? value.get<std::string>() : value.dump();
      }
      event.parameters = std::move(map);
    }
    events.push_back(std::move(event));
  }
  sqlite3_finalize(query);
  return events;
}

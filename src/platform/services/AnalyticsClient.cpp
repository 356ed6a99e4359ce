/*
 * Keeps a local event log in an SQLite table, writing parameters as JSON text and reading them
 * back into string maps. The public methods that touch the database take mutex_ and then go
 * through openIfNeeded(), so the connection is opened by whichever call comes first and
 * configure() is not a precondition. A failed open leaves db_ null, and the next call tries again.
 */
#include "AnalyticsClient.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "Console.h"
#include "SqliteStatement.h"
#include "StateDirectories.h"
#include "UntrustedText.h"

namespace fs = std::filesystem;

namespace {
std::mutex& sharedMutex() {
  static std::mutex mutex;
  return mutex;
}
// Callers hold sharedMutex() while they use the returned reference.
std::shared_ptr<AnalyticsClient>& sharedClient() {
  static std::shared_ptr<AnalyticsClient> client;
  return client;
}
}  // namespace

AnalyticsClient::AnalyticsClient(fs::path file) : file_(std::move(file)) {}

// sqlite3_close() accepts null, so a client that never opened its log needs no check.
AnalyticsClient::~AnalyticsClient() { sqlite3_close(db_); }

std::shared_ptr<AnalyticsClient> AnalyticsClient::shared() {
  std::lock_guard lock(sharedMutex());
  if (!sharedClient()) sharedClient() = std::make_shared<AnalyticsClient>(StateDirectories::data() / "analytics.sqlite");
  return sharedClient();
}

// Code that still holds the old client keeps it alive; only the next shared() makes a new one.
void AnalyticsClient::resetSharedForTesting() {
  std::lock_guard lock(sharedMutex());
  sharedClient().reset();
}

// The caller must hold mutex_. It is const so that events() can open the log too, which is why db_
// is mutable.
bool AnalyticsClient::openIfNeeded() const {
  if (db_) return true;
  StateDirectories::preparePrivateFile(file_);
  if (sqlite3_open(file_.c_str(), &db_) != SQLITE_OK) {
    Console::warn("Analytics log " + file_.string() + " cannot be opened: " + sqlite3_errmsg(db_));
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  // The timeout comes first so that the statements after it wait up to five seconds for another
  // process's lock. AUTOINCREMENT never reuses an id, so ordering by id stays the order of
  // insertion.
  const char* setup =
      "PRAGMA busy_timeout = 5000; PRAGMA journal_mode = WAL;"
      "CREATE TABLE IF NOT EXISTS events ("
      "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
      "  time TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),"
      "  name TEXT NOT NULL,"
      "  parameters TEXT);";
  if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
    Console::warn("Analytics log " + file_.string() + " is unusable: " + sqlite3_errmsg(db_));
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  return true;
}

void AnalyticsClient::configure() {
  std::lock_guard lock(mutex_);
  // Set even when opening fails: it records that configure() was called, not that the log works.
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
  SqliteStatement insert(db_, "INSERT INTO events (name, parameters) VALUES (?1, ?2);");
  if (!insert.ok()) return;
  insert.bind(1, name);
  if (parameters) {
    insert.bind(2, nlohmann::json(*parameters).dump());
  } else {
    // NULL records that no parameters were given, whereas an empty map is stored as "{}".
    insert.bindNull(2);
  }
  insert.execute();
}

std::vector<AnalyticsEvent> AnalyticsClient::events() const {
  std::lock_guard lock(mutex_);
  std::vector<AnalyticsEvent> events;
  if (!openIfNeeded()) return events;
  SqliteStatement statement(db_, "SELECT id, time, name, parameters FROM events ORDER BY id;");
  if (!statement.ok()) return events;
  sqlite3_stmt* query = statement.get();
  // The log is a plain file another program may have written: a column can be
  // NULL whatever the schema says, and parameters can be any text.
  auto text = [query](int column) { return columnText(query, column); };
  while (sqlite3_step(query) == SQLITE_ROW) {
    AnalyticsEvent event;
    event.id = sqlite3_column_int64(query, 0);
    event.time = text(1);
    event.name = text(2);
    if (sqlite3_column_type(query, 3) != SQLITE_NULL) {
      // Text nested too deeply is not parsed but becomes the discarded value, which is also what
      // parse() returns for malformed text. Neither is an object, so both end as an empty map.
      const std::string stored = text(3);
      auto parsed = jsonNestingWithin(stored) ? nlohmann::json::parse(stored, nullptr, /*allow_exceptions=*/false)
                                              : nlohmann::json(nlohmann::json::value_t::discarded);
      AnalyticsParameters map;
      if (parsed.is_object()) {
        // {"n":3,"s":"x"} is read as "3" and "x". Invalid UTF-8 is replaced because dump() would
        // otherwise throw.
        for (auto& [key, value] : parsed.items()) map[key] = value.is_string() ? value.get<std::string>()
                                         : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      }
      event.parameters = std::move(map);
    }
    events.push_back(std::move(event));
  }
  return events;
}

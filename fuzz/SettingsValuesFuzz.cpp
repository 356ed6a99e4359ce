// Values in the settings store and the analytics log as another program
// might have written them: any type name, any value of any storage class,
// NULLs, any parameter text; read back through every typed read.

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AnalyticsClient.h"
#include "FuzzTargets.h"
#include "UserDefaults.h"

namespace fs = std::filesystem;

namespace {

// On Linux /dev/shm is held in memory, so the many small writes per input avoid the disk;
// elsewhere the ordinary temporary folder serves.
fs::path memoryFolder() {
  return fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
}

// Member order matters: both paths are set before settings opens its file, and the constructor
// body runs after that. The raw connection is a second one on the settings file with the log
// attached, so one handle can write rows to both stores behind the backs of their classes.
struct Stores {
  fs::path settingsFile = memoryFolder() / ("woofsy-fuzz-defaults-" + std::to_string(getpid()) + ".sqlite");
  fs::path analyticsFile = memoryFolder() / ("woofsy-fuzz-analytics-" + std::to_string(getpid()) + ".sqlite");
  UserDefaults settings{settingsFile};
  std::unique_ptr<AnalyticsClient> analytics;
  sqlite3* raw = nullptr;
  Stores() {
    sqlite3_open(settingsFile.c_str(), &raw);
    // The log as something other than the app might make it: no NOT NULL.
    const std::string attach = "ATTACH DATABASE '" + analyticsFile.string() +
                               "' AS log; CREATE TABLE IF NOT EXISTS log.events (id INTEGER PRIMARY KEY "
                               "AUTOINCREMENT, time TEXT, name TEXT, parameters TEXT);";
    // Runs before the AnalyticsClient is made, so the events table already exists with nullable
    // columns when the client opens the file.
    sqlite3_exec(raw, attach.c_str(), nullptr, nullptr, nullptr);
    analytics = std::make_unique<AnalyticsClient>(analyticsFile);
  }
  ~Stores() {
    analytics.reset();
    sqlite3_close(raw);
    for (const auto& file : {settingsFile, analyticsFile}) {
      std::error_code ignored;
      // With write-ahead logging SQLite keeps -wal and -shm files beside the database; the empty
      // suffix names the database itself.
      for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix, ignored);
    }
  }
};

Stores& stores() {
  static Stores instance;
  return instance;
}

}  // namespace

int fuzzSettingsValues(const std::uint8_t* data, std::size_t size) {
  // Two bytes choose the type name and storage class and the rest is the value. Bytes 9 and 8, for
  // example, give 9 % 7 = 2, "double", and 8 % 5 = 3, text. The two choices are independent, so
  // the declared type often disagrees with what is stored.
  if (size < 2) return 0;
  static const char* const kTypes[] = {"bool", "int", "double", "string", "data", "float", ""};
  const char* type = kTypes[data[0] % 7];
  const int storage = data[1] % 5;  // NULL, integer, real, text, blob
  const std::string value(reinterpret_cast<const char*>(data + 2), size - 2);
  sqlite3* raw = stores().raw;

  // The stores live across inputs, so old rows go first and the reads below see just this input's
  // row.
  sqlite3_exec(raw, "DELETE FROM defaults; DELETE FROM log.events;", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(raw, "INSERT INTO defaults (key, type, value) VALUES ('K', ?1, ?2);", -1, &insert, nullptr);
  sqlite3_bind_text(insert, 1, type, -1, SQLITE_STATIC);
  switch (storage) {
    case 0: sqlite3_bind_null(insert, 2); break;
    // Hashing turns a value of any length, even an empty one, into a number that can fill all 64
    // bits, negative ones included after the cast.
    case 1: sqlite3_bind_int64(insert, 2, static_cast<sqlite3_int64>(std::hash<std::string>()(value))); break;
    case 2: sqlite3_bind_double(insert, 2, static_cast<double>(std::hash<std::string>()(value)) / 7.0); break;
    // The explicit length keeps NUL bytes inside the value, which a length of -1 would cut short.
    case 3: sqlite3_bind_text(insert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); break;
    default: sqlite3_bind_blob(insert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); break;
  }
  sqlite3_step(insert);
  sqlite3_finalize(insert);

  // The log row: the value as parameters, NULL time or name when asked.
  sqlite3_prepare_v2(raw, "INSERT INTO log.events (time, name, parameters) VALUES (?1, ?2, ?3);", -1, &insert, nullptr);
  // A parameter left unbound is NULL in SQLite, so storage 0 gives a row without a time, storage 1
  // one without a name, and 2 to 4 give both.
  if (storage != 0) sqlite3_bind_text(insert, 1, "2026-01-01T00:00:00Z", -1, SQLITE_STATIC);
  if (storage != 1) sqlite3_bind_text(insert, 2, type, -1, SQLITE_STATIC);
  sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  sqlite3_step(insert);
  sqlite3_finalize(insert);

  UserDefaults& settings = stores().settings;
  // Every typed read runs on the same row whatever its declared type, so mismatched conversions
  // are exercised as well as matching ones.
  static_cast<void>(settings.boolForKey("K"));
  static_cast<void>(settings.integerForKey("K"));
  static_cast<void>(settings.doubleForKey("K"));
  static_cast<void>(settings.stringForKey("K"));
  static_cast<void>(settings.dataForKey("K"));
  for (const auto& [key, stored] : settings.persistedValues()) static_cast<void>(describe(stored));
  static_cast<void>(stores().analytics->events());
  return 0;
}

WOOFSY_FUZZ_MAIN(fuzzSettingsValues)

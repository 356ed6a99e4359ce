/*
 * Keeps typed settings in one SQLite table, storing each value beside the name of its kind so that
 * it can be read back as the same variant alternative. Opening a store ends in one of four states:
 * the file itself, a fresh file after a damaged one was moved aside, the file read-only, or a
 * database in memory; writable_ and persistent_ record which. Typed getters go through object(),
 * which tries the table first and the registered defaults second. Public methods that touch the
 * database take mutex_, while the private helpers expect it to be held already or to run from the
 * constructor.
 */
#include "UserDefaults.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "Console.h"
#include "SqliteStatement.h"
#include "StateDirectories.h"

namespace fs = std::filesystem;

namespace {

// Stored kinds; the text is what the "type" column holds.
constexpr const char* kKindNames[] = {"bool", "int", "double", "string", "data"};

// Turns one row into a value, choosing the column reader by the stored kind name. The caller must
// have stepped the statement onto a row.
std::optional<DefaultsValue> readValue(sqlite3_stmt* stmt, int kindColumn, int valueColumn) {
  const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, kindColumn));
  std::string_view kind = kindText ? kindText : "";
  if (kind == "bool") return DefaultsValue(sqlite3_column_int64(stmt, valueColumn) != 0);
  if (kind == "int") return DefaultsValue(static_cast<std::int64_t>(sqlite3_column_int64(stmt, valueColumn)));
  if (kind == "double") return DefaultsValue(sqlite3_column_double(stmt, valueColumn));
  if (kind == "string") {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, valueColumn));
    return DefaultsValue(std::string(text ? text : ""));
  }
  if (kind == "data") {
    // A zero-length blob comes back as a null pointer with size 0, which makes an empty Data.
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, valueColumn));
    int size = sqlite3_column_bytes(stmt, valueColumn);
    return DefaultsValue(Data(bytes, bytes + size));
  }
  return std::nullopt;  // a row written by something newer: not ours to guess
}

// Accepts text only when the whole of it is a number: "42" gives 42, while "42px", " 42" and ""
// give none. from_chars also ignores the locale, so the decimal separator is always a point.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::mutex& standardMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<UserDefaults>& standardStore() {
  static std::shared_ptr<UserDefaults> store;
  return store;
}

}  // namespace

UserDefaults::UserDefaults(fs::path file) : file_(std::move(file)) { open(); }

UserDefaults::~UserDefaults() { sqlite3_close(db_); }

// The lock covers the construction as well, so threads asking at once get the same store instead
// of opening two.
std::shared_ptr<UserDefaults> UserDefaults::standard() {
  std::lock_guard lock(standardMutex());
  if (!standardStore()) {
    standardStore() = std::make_shared<UserDefaults>(StateDirectories::config() / "defaults.sqlite");
  }
  return standardStore();
}

// Drops only the reference held here; whoever still has the old shared pointer keeps a working
// store.
void UserDefaults::resetStandardForTesting() {
  std::lock_guard lock(standardMutex());
  standardStore().reset();
}

// Runs from the constructor, before another thread can see the object, so it takes no lock.
void UserDefaults::open() {
  StateDirectories::preparePrivateFile(file_);

  // Sets the connection up and then checks the file, returning an SQLite code. It is a lambda
  // because the in-memory fallback below needs the same table.
  auto prepare = [this]() -> int {
    const char* setup =
        "PRAGMA busy_timeout = 5000;"
        "PRAGMA journal_mode = WAL;"
        "PRAGMA synchronous = FULL;"
        "CREATE TABLE IF NOT EXISTS defaults ("
        "  key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);";
    // The busy timeout comes first so that the statements after it wait up to five seconds for
    // another process's lock instead of failing at once.
    int code = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return code;
    SqliteStatement check(db_, "PRAGMA quick_check;");
    if (!check.ok()) return check.code();
    // quick_check reports damage as rows of text, so a successful step is not enough: only a first
    // row reading "ok" passes, and other text is mapped to SQLITE_CORRUPT to take the same path as
    // a damaged header.
    code = sqlite3_step(check.get());
    if (code != SQLITE_ROW) return code;
    std::string_view verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    return verdict == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
  };

  int code = sqlite3_open_v2(file_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  // SQLite opens files lazily, so a damaged file usually shows itself here and not in the open
  // call above.
  if (code == SQLITE_OK) code = prepare();
  if (code == SQLITE_OK) return;

  if (isSqliteCorruption(code)) {
    moveAsideAndReopen(sqlite3_errstr(code));
    return;
  }
  // Not a damaged file but one we cannot write (read-only file or folder,
  // full disk): what it holds is still the user's, so read it as it is.
  sqlite3_close(db_);
  db_ = nullptr;
  writable_ = false;
  const std::string why = sqlite3_errstr(code);
  if (openReadOnly()) {
    Console::warn("Settings store " + file_.string() + " cannot be written (" + why +
                  "); reading it as it is, changes will not be kept.");
    return;
  }
  // Nothing to read either: keep the app working on a store that lasts for
  // this run only.
  Console::warn("Settings store " + file_.string() + " cannot be opened (" + why +
                "); settings will not be kept after this run.");
  // Writes must still reach the memory database, so writable_ goes back to true; persistent_ is
  // what makes write() and remove() report that nothing will last.
  writable_ = true;
  persistent_ = false;
  sqlite3_open(":memory:", &db_);
  prepare();
}

// Tries an ordinary read-only connection, then an immutable one. On success db_ is left open; on
// failure it is null and the caller must supply another database.
bool UserDefaults::openReadOnly() {
  std::error_code error;
  if (!fs::is_regular_file(file_, error)) return false;
  // A successful open proves little, as the file may not have been read yet; a query on the table
  // shows that it can be used.
  auto readable = [this] {
    SqliteStatement check(db_, "SELECT count(*) FROM defaults;");
    return check.ok() && sqlite3_step(check.get()) == SQLITE_ROW;
  };
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db_, 5000);
    if (readable()) return true;
  }
  // SQLite usually hands out a connection even when opening fails, so it is closed in either case
  // before db_ is used again.
  sqlite3_close(db_);
  db_ = nullptr;
  // A store in WAL mode needs its shared-memory file, which a read-only
  // folder cannot hold; as nothing can write there either, reading the file
  // without locks is safe.
  std::string uri = "file:" + file_.string() + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr) ==
          SQLITE_OK &&
      readable()) {
    return true;
  }
  sqlite3_close(db_);
  db_ = nullptr;
  return false;
}

// Replaces a damaged store with an empty one under the same name. write() calls this with mutex_
// held, so it must not lock; registered defaults are untouched.
void UserDefaults::moveAsideAndReopen(const std::string& why) {
  sqlite3_close(db_);
  db_ = nullptr;
  fs::path aside = corruptAsideName(file_);
  std::error_code error;
  fs::rename(file_, aside, error);
  // The journals go along under matching names: a -wal file left behind would sit beside the fresh
  // database as if it belonged to it.
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = file_;
    side += suffix;
    fs::path sideAside = aside;
    sideAside += suffix;
    std::error_code ignored;
    if (fs::exists(side, ignored)) fs::rename(side, sideAside, ignored);
  }
  if (error) {
    Console::warn("Settings store " + file_.string() + " is unreadable (" + why +
                  ") and could not be moved aside; settings will not be kept after this run.");
    persistent_ = false;
    sqlite3_open(":memory:", &db_);
  } else {
    Console::warn("Settings store " + file_.string() + " was unreadable (" + why + "); moved it to " +
                  aside.string() + " and started a fresh one.");
    // The old file is gone from this name, so the new one is created with private permissions
    // before SQLite opens it.
    StateDirectories::preparePrivateFile(file_);
    sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                    nullptr);
  }
  // Both branches above leave a new database, so the table has to be created again; the integrity
  // check of open() is not repeated.
  sqlite3_exec(db_,
               "PRAGMA busy_timeout = 5000; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
               "CREATE TABLE IF NOT EXISTS defaults (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);",
               nullptr, nullptr, nullptr);
}

// Needs mutex_ held by the caller. A row of an unknown kind gives none, the same as no row, so
// object() then answers with the registered default.
std::optional<DefaultsValue> UserDefaults::persisted(std::string_view key) const {
  SqliteStatement query(db_, "SELECT type, value FROM defaults WHERE key = ?1;");
  if (!query.ok()) return std::nullopt;
  query.bind(1, key);
  if (sqlite3_step(query.get()) != SQLITE_ROW) return std::nullopt;
  return readValue(query.get(), 0, 1);
}

// Returns a copy, so the typed getters below can inspect it after the lock is released.
std::optional<DefaultsValue> UserDefaults::object(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (auto value = persisted(key)) return value;
  if (auto it = registered_.find(key); it != registered_.end()) return it->second;
  return std::nullopt;
}

std::map<std::string, DefaultsValue> UserDefaults::persistedValues() const {
  std::lock_guard lock(mutex_);
  std::map<std::string, DefaultsValue> values;
  SqliteStatement query(db_, "SELECT key, type, value FROM defaults ORDER BY key;");
  if (!query.ok()) return values;
  while (sqlite3_step(query.get()) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
    // Rows of an unknown kind are left out of the result.
    if (auto value = readValue(query.get(), 1, 2)) values.emplace(key ? key : "", std::move(*value));
  }
  return values;
}

// Numbers are true when not zero. Text must match exactly: "YES" is true, but "yes" and "TRUE" are
// false, and so is binary data.
bool UserDefaults::boolForKey(std::string_view key) const {
  auto value = object(key);
  if (!value) return false;
  return std::visit(
      [](const auto& v) -> bool {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) return v;
        if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>) return v != 0;
        if constexpr (std::is_same_v<T, std::string>) return v == "true" || v == "YES" || v == "1";
        return false;
      },
      *value);
}

namespace {

// A stored fraction read as a whole number: cut towards zero, held within the
// range (a value beyond it, from a file written by anything, must not be
// undefined behaviour), and 0 for what is no number.
std::int64_t wholeNumber(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 9223372036854775808.0;  // 2^63, the first double beyond int64
  // The limit itself does not fit, hence >= here; -2^63 does fit, hence the strict < below. Within
  // the range the cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

}  // namespace

// A Boolean reads as 0 or 1. Text must be a whole number: "12" gives 12, but "12.5" gives 0
// because parsing stops at the point.
std::int64_t UserDefaults::integerForKey(std::string_view key) const {
  auto value = object(key);
  if (!value) return 0;
  return std::visit(
      [](const auto& v) -> std::int64_t {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int64_t>) return v;
        if constexpr (std::is_same_v<T, double>) return wholeNumber(v);
        if constexpr (std::is_same_v<T, std::string>) return parseNumber<std::int64_t>(v).value_or(0);
        return 0;
      },
      *value);
}

// Text follows the same all-or-nothing rule: "2.5" gives 2.5 and "2.5s" gives 0. Integers beyond
// 2^53 may be rounded, as a double cannot hold them all.
double UserDefaults::doubleForKey(std::string_view key) const {
  auto value = object(key);
  if (!value) return 0;
  return std::visit(
      [](const auto& v) -> double {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>) {
          return static_cast<double>(v);
        }
        if constexpr (std::is_same_v<T, std::string>) return parseNumber<double>(v).value_or(0);
        return 0;
      },
      *value);
}

// Of the other kinds only integers are converted, so 7 reads as "7"; Booleans, fractions and
// binary data read as absent.
std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
  auto value = object(key);
  if (!value) return std::nullopt;
  if (auto* text = std::get_if<std::string>(&*value)) return *text;
  if (auto* number = std::get_if<std::int64_t>(&*value)) return std::to_string(*number);
  return std::nullopt;
}

std::optional<Data> UserDefaults::dataForKey(std::string_view key) const {
  auto value = object(key);
  if (!value) return std::nullopt;
  if (auto* data = std::get_if<Data>(&*value)) return *data;
  return std::nullopt;
}

void UserDefaults::set(const DefaultsValue& value, std::string_view forKey) {
  // A failed write has printed its console line; the app carries on.
  static_cast<void>(write(value, forKey));
}

void UserDefaults::removeObject(std::string_view forKey) { static_cast<void>(remove(forKey)); }

// Both flags count: the memory fallback accepts writes but keeps none of them after the run.
bool UserDefaults::isWritable() const {
  std::lock_guard lock(mutex_);
  return writable_ && persistent_;
}

namespace {
constexpr const char* kForThisRunOnly = "kept for this run only, the store cannot be opened";

// Prints the message and returns the same text as an error. It is called with mutex_ held, so a
// console sink that reads this same store would deadlock.
Error writeFailure(const fs::path& file, std::string_view key, const std::string& why) {
  std::string message =
      "Settings store " + file.string() + ": could not write " + std::string(key) + " (" + why + ").";
  Console::warn(message);
  return Error{Error::Kind::writeFailed, std::move(message)};
}
}  // namespace

Status UserDefaults::write(const DefaultsValue& value, std::string_view forKey) {
  std::lock_guard lock(mutex_);
  if (!writable_) return writeFailure(file_, forKey, "the store is read-only for this run");
  // Two attempts at most: if the first finds the file corrupt, the store is moved aside and the
  // value goes into the fresh one. Other errors, such as a full disk, return at once and leave the
  // file where it is.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SqliteStatement upsert(db_,
                     "INSERT INTO defaults (key, type, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value;");
    int code = upsert.code();
    if (upsert.ok()) {
      upsert.bind(1, forKey);
      // The variant's index picks the name, so kKindNames must keep the order of the alternatives
      // in DefaultsValue: a std::string has index 3 and is stored as "string". SQLITE_STATIC is
      // enough because the names are literals.
      sqlite3_bind_text(upsert.get(), 2, kKindNames[value.index()], -1, SQLITE_STATIC);
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) sqlite3_bind_int64(upsert.get(), 3, v ? 1 : 0);
            if constexpr (std::is_same_v<T, std::int64_t>) sqlite3_bind_int64(upsert.get(), 3, v);
            if constexpr (std::is_same_v<T, double>) sqlite3_bind_double(upsert.get(), 3, v);
            if constexpr (std::is_same_v<T, std::string>) upsert.bind(3, v);
            if constexpr (std::is_same_v<T, Data>) {
              // An empty Data may be bound as NULL here; readValue turns that back into an empty
              // Data.
              sqlite3_bind_blob(upsert.get(), 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            }
          },
          value);
      code = sqlite3_step(upsert.get());
      // In a memory store the value has been set and can be read back during this run, yet the
      // caller gets an error because it will not last.
      if (code == SQLITE_DONE) return persistent_ ? Status(Done{}) : writeFailure(file_, forKey, kForThisRunOnly);
    }
    if (!isSqliteCorruption(code)) return writeFailure(file_, forKey, sqlite3_errstr(code));
    moveAsideAndReopen(sqlite3_errstr(code));
  }
  return writeFailure(file_, forKey, "the store stays unreadable");
}

// Removing a key that has no row succeeds too, as DELETE ends in SQLITE_DONE either way.
// Afterwards a registered default for the key, if there is one, answers again.
Status UserDefaults::remove(std::string_view forKey) {
  std::lock_guard lock(mutex_);
  if (!writable_) return writeFailure(file_, forKey, "the store is read-only for this run");
  SqliteStatement remove(db_, "DELETE FROM defaults WHERE key = ?1;");
  int code = remove.code();
  if (remove.ok()) {
    remove.bind(1, forKey);
    code = sqlite3_step(remove.get());
    if (code == SQLITE_DONE) return persistent_ ? Status(Done{}) : writeFailure(file_, forKey, kForThisRunOnly);
  }
  return writeFailure(file_, forKey, sqlite3_errstr(code));
}

// Merges into what is registered: a key given again takes the new value, and the others stay.
void UserDefaults::registerDefaults(const std::map<std::string, DefaultsValue>& defaults) {
  std::lock_guard lock(mutex_);
  for (const auto& [key, value] : defaults) registered_[key] = value;
}

std::string describe(const DefaultsValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
        if constexpr (std::is_same_v<T, std::int64_t>) return std::to_string(v);
        if constexpr (std::is_same_v<T, double>) {
          char text[64];
          // Without a precision, to_chars writes the shortest text that reads back as the same
          // double, so 0.1 shows as "0.1".
          auto [end, error] = std::to_chars(text, text + sizeof text, v);
          return error == std::errc() ? std::string(text, end) : std::to_string(v);
        }
        if constexpr (std::is_same_v<T, std::string>) return v;
        if constexpr (std::is_same_v<T, Data>) {
          // Data is mostly UTF-8 JSON here (the profile cache); show it when it is text.
          bool printable = true;
          // Bytes of 0x80 and above pass, which lets UTF-8 through; a control byte other than
          // newline or tab does not. Bytes 00 01 02 show as "<3 bytes>", and empty data shows as
          // empty text.
          for (auto byte : v) printable = printable && (byte >= 0x20 || byte == '\n' || byte == '\t');
          if (printable) return std::string(v.begin(), v.end());
          return "<" + std::to_string(v.size()) + " bytes>";
        }
      },
      value);
}

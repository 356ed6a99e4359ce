#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Result.h"

struct sqlite3;

using Data = std::vector<std::uint8_t>;
// The value kinds the store keeps: Boolean, signed 64-bit integer, double,
// text and binary data.
using DefaultsValue = std::variant<bool, std::int64_t, double, std::string, Data>;

// A persistent key-value store, one row per key in a SQLite file. Reads ask the
// file every time, so several processes (the app and woofsy-cli) share one
// store. Registered defaults live in memory only and answer for keys that
// were never written. Safe from any thread; every write is durable when the
// call returns. A file that is not a readable store is moved aside (its name
// gains a time stamp), a fresh store starts, and one console line says so.
// A store that cannot be written (read-only file or folder, full disk) is
// still read as it is; writes then fail with one console line each.
class UserDefaults {
 public:
  // Opens (or creates) the store at `file`.
  explicit UserDefaults(std::filesystem::path file);
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  // The process's standard store: defaults.sqlite in StateDirectories::config().
  static std::shared_ptr<UserDefaults> standard();
  // Forgets the standard store so the next standard() opens it afresh, as a
  // new process would (registered defaults are gone too). For tests.
  static void resetStandardForTesting();

  const std::filesystem::path& file() const { return file_; }

  // The persisted value, else the registered default, else none.
  std::optional<DefaultsValue> object(std::string_view key) const;
  // Every persisted key with its value (registered defaults excluded).
  std::map<std::string, DefaultsValue> persistedValues() const;

  // Typed reads. Absent: false, 0, 0.0, none. A value of another kind is
  // converted where the meaning is plain (integer 0/1 and "true"/"false" for
  // Booleans, numeric text for numbers); otherwise it reads as absent.
  bool boolForKey(std::string_view key) const;
  std::int64_t integerForKey(std::string_view key) const;
  double doubleForKey(std::string_view key) const;
  std::optional<std::string> stringForKey(std::string_view key) const;
  std::optional<Data> dataForKey(std::string_view key) const;

  // Writes `value`; when nothing could be stored (read-only, full disk) the
  // store says so in a console line and keeps what it had.
  void set(const DefaultsValue& value, std::string_view forKey);
  // One overload per kind, so a literal never lands in the wrong kind (a
  // string literal would otherwise become a Boolean).
  void set(bool value, std::string_view forKey) { set(DefaultsValue(value), forKey); }
  void set(int value, std::string_view forKey) { set(DefaultsValue(std::int64_t{value}), forKey); }
  void set(std::int64_t value, std::string_view forKey) { set(DefaultsValue(value), forKey); }
  void set(double value, std::string_view forKey) { set(DefaultsValue(value), forKey); }
  void set(const char* value, std::string_view forKey) { set(DefaultsValue(std::string(value)), forKey); }
  void set(std::string value, std::string_view forKey) { set(DefaultsValue(std::move(value)), forKey); }
  void set(Data value, std::string_view forKey) { set(DefaultsValue(std::move(value)), forKey); }
  void removeObject(std::string_view forKey);

  // The same writes for callers that must report a failure (woofsy-cli):
  // Error::Kind::writeFailed when nothing was stored or removed.
  Status write(const DefaultsValue& value, std::string_view forKey);
  Status remove(std::string_view forKey);
  // Whether writes can succeed at all; false when the store could only be
  // opened for reading or lives in memory for this run.
  bool isWritable() const;

  // Values answered for keys that were never written; never persisted.
  void registerDefaults(const std::map<std::string, DefaultsValue>& defaults);

 private:
  void open();
  bool openReadOnly();
  void moveAsideAndReopen(const std::string& why);
  std::optional<DefaultsValue> persisted(std::string_view key) const;

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
  bool writable_ = true;    // false: opened for reading only
  bool persistent_ = true;  // false: an in-memory store for this run
  std::map<std::string, DefaultsValue, std::less<>> registered_;
};

// The text form of a value, as woofsy-cli shows it.
std::string describe(const DefaultsValue& value);

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "HistoryEntry.h"
#include "Result.h"

struct sqlite3;

// The kept scans, in a SQLite file (history.sqlite): one row per scan with
// its thumbnail, and for a photo of several dogs a row per dog beside it.
// A store an earlier version wrote is brought up to date when it is opened,
// keeping everything in it. Written as the settings store is: WAL, every write durable
// when the call returns (synchronous=FULL), other processes (woofsy-cli) may
// read and write the same file at the same time.
//
// Bounded: an add beyond `capacity` entries removes the oldest in the same
// transaction. A file that is not a readable store (not a database, damaged)
// is moved aside as "<name>.corrupt-<UTC stamp>", a fresh store starts and
// one console line says so. A store that cannot be opened at all (no
// permission, no disk) fails each call with the reason and is tried again on
// the next one; nothing is kept in memory instead.
//
// The file is opened on first use. Safe from any thread.
class HistoryStore {
 public:
  static constexpr std::size_t kDefaultCapacity = 5000;

  explicit HistoryStore(std::filesystem::path file, std::size_t capacity = kDefaultCapacity);
  ~HistoryStore();
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  const std::filesystem::path& file() const { return file_; }
  std::size_t capacity() const { return capacity_; }

  // Keeps `entry` (its id is ignored) and returns the id it got.
  Result<std::int64_t> add(const HistoryEntry& entry);
  // Every entry, newest first, without thumbnails.
  Result<std::vector<HistoryEntry>> entries() const;
  // Calls `visit` for every entry, newest first, with its thumbnail when asked.
  Status visit(const std::function<void(const HistoryEntry&)>& visit, bool withThumbnails) const;
  // One entry with its thumbnail; none when there is no such entry.
  Result<std::optional<HistoryEntry>> entry(std::int64_t id) const;
  Result<std::size_t> count() const;

  // Sets (or with none, clears) the user's correction of the entry's `dog`:
  // 0 the dog the entry names, 1 … its otherDogs in order. False when there
  // is no such entry or dog.
  Result<bool> setCorrection(std::int64_t id, const std::optional<HistoryCorrection>& correction,
                             std::size_t dog = 0);
  // Replaces where the entry's dog stands and the dogs beside it (none and
  // empty: a scan of one dog), for dogs found after the scan was kept. False
  // when there is no such entry.
  Result<bool> setDogs(std::int64_t id, const std::optional<HistoryBox>& box, const std::vector<HistoryDog>& others);
  // False when there is no such entry.
  Result<bool> remove(std::int64_t id);
  Status removeAll();

 private:
  // Runs `body` on the open database. A damaged file found on the way is
  // moved aside; with `retry`, `body` then runs once more on the fresh store.
  template <typename T, typename Body>
  Result<T> run(const char* doing, Body body, bool retry = true) const;
  std::optional<Error> openIfNeeded() const;
  void close() const;
  void moveAside(const char* why) const;

  std::filesystem::path file_;
  std::size_t capacity_;
  mutable std::mutex mutex_;
  mutable sqlite3* db_ = nullptr;
};

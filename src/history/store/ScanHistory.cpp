/*
 * Turns a scan result into a history entry, hands it to the store for the current data folder, and
 * gives kept entries the names they are listed and searched by. Two process-wide flags behind one
 * mutex track failed writes: one silences repeats, the other waits for takeUnreportedFailure() to
 * collect it.
 */
#include "ScanHistory.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <utility>

#include "Console.h"
#include "LocalizedBreedName.h"
#include "StateDirectories.h"
#include "WallClock.h"
#include "TextCase.h"
#include "Thumbnail.h"
#include "UserDefaults.h"

namespace ScanHistory {

namespace {

std::int64_t nowMilliseconds() { return WallClock::current()->millisecondsSinceEpoch(); }

std::mutex& failureMutex() {
  static std::mutex mutex;
  return mutex;
}
bool& failureSaid() {
  static bool said = false;
  return said;
}
bool& failureUnreported() {
  static bool unreported = false;
  return unreported;
}

}  // namespace

std::shared_ptr<HistoryStore> store() {
  static std::mutex mutex;
  static std::shared_ptr<HistoryStore> current;
  auto file = StateDirectories::data() / "history.sqlite";
  std::lock_guard lock(mutex);
  // The path is compared on each call, so a changed data folder takes effect at the next one.
  // Callers still holding the previous store keep it alive through their shared pointer.
  if (!current || current->file() != file) {
    current = std::make_shared<HistoryStore>(file);
    // Another store (a test's home): what was said of the last one is moot.
    std::lock_guard failures(failureMutex());
    failureSaid() = failureUnreported() = false;
  }
  return current;
}

bool isKeeping() {
  auto settings = UserDefaults::standard();
  // Presence is tested first, so that a missing key counts as on and a stored false still counts
  // as off.
  return settings->object(kKeepHistoryKey) ? settings->boolForKey(kKeepHistoryKey) : true;
}

void setKeeping(bool keep) { UserDefaults::standard()->set(keep, kKeepHistoryKey); }

std::optional<std::int64_t> keep(const ScanResult& result, const ScanSource& source, bool mixed) {
  if (!isKeeping()) return std::nullopt;
  HistoryEntry entry;
  entry.time = nowMilliseconds();
  entry.source = source;
  entry.breeds = result.topBreeds();
  entry.mixed = mixed;
  if (result.baseImageBuffer()) {
    // A thumbnail that cannot be made does not stop the scan from being kept; the entry then goes
    // in without one.
    if (auto jpeg = jpegThumbnail(*result.baseImageBuffer(), kThumbnailSide, kThumbnailQuality)) {
      entry.thumbnail = std::move(*jpeg);
    }
  }
  auto id = store()->add(entry);
  // Locked only after store() has returned, because store() may take this same mutex and would
  // then deadlock.
  std::lock_guard lock(failureMutex());
  if (!id) {
    if (!failureSaid()) {
      Console::warn(id.error().message + "; scans are not kept in the history until it can be written again.");
      failureSaid() = true;
      failureUnreported() = true;
    }
    return std::nullopt;
  }
  // Only the console flag is rearmed here. An uncollected failure stays pending, so the user still
  // hears of it after a later success.
  failureSaid() = false;
  return *id;
}

bool takeUnreportedFailure() {
  std::lock_guard lock(failureMutex());
  return std::exchange(failureUnreported(), false);
}

std::string correctionName(const HistoryCorrection& correction, const BreedNames& names) {
  if (!correction.identifier) return kMixedOrUnknown;
  // A typed name is shown as typed.
  return names.displayName(*correction.identifier);
}

std::string listedName(const HistoryEntry& entry, const BreedNames& names) {
  if (entry.correction) return correctionName(*entry.correction, names);
  if (entry.mixed) return kMixedBreedName;
  auto top = entry.topBreed();
  return top ? names.displayName(top->identifier) : kMixedBreedName;
}

bool matches(const HistoryEntry& entry, std::string_view search, const BreedNames& names) {
  if (trimmed(search).empty()) return true;  // a blank search keeps every scan
  // The name as shown finds the scan as well as the stored English one.
  auto has = [search](const std::string& name) { return breedNameContains(name, search); };
  if (entry.correction && has(correctionName(*entry.correction, names))) return true;
  if (entry.mixed) {
    // A mix is found by any of its breeds, though it is listed under one general name.
    return std::any_of(entry.breeds.begin(), entry.breeds.end(),
                       [&](const Pupkin& breed) { return has(names.displayName(breed.identifier)); });
  }
  auto top = entry.topBreed();
  return top && has(names.displayName(top->identifier));
}

}  // namespace ScanHistory

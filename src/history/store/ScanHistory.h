#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "HistoryEntry.h"
#include "HistoryStore.h"
#include "BreedNames.h"
#include "Localized.h"
#include "ScanResult.h"

// The user's scan history as the app uses it: every result the user opens
// is kept (unless "Keep history" is off), with a thumbnail, and can be found
// again by breed name and corrected.
//
// Keeping a scan never stands in the way of the scan: when the store cannot
// take it (a full disk), the result is shown as usual, and the user hears of
// it once, not at every scan: one console line, and one alert the result
// screen asks for (takeUnreportedFailure). A scan kept again later rearms
// both.
// Main queue for keep(); the rest is safe from any thread.
namespace ScanHistory {

// The settings key of the "Keep history" switch (Boolean, true when absent).
inline constexpr const char* kKeepHistoryKey = "KEEP_HISTORY";
// Thumbnails: the longer side in pixels, JPEG quality.
inline constexpr int kThumbnailSide = 512;
inline constexpr double kThumbnailQuality = 0.8;
// What a correction to "Mixed / don't know" is called.
inline constexpr const char* kMixedOrUnknown = localizable("Breed", "Mixed / don't know");
inline constexpr const char* kMixedBreedName = localizable("Breed", "Mixed Breed");

// The store of this user: history.sqlite in StateDirectories::data(),
// opened afresh when that folder changes (a test's home, WOOFSY_HOME).
std::shared_ptr<HistoryStore> store();

// Whether new scans are kept: the "Keep history" switch, on unless the user
// switched it off.
bool isKeeping();
void setKeeping(bool keep);

// Keeps `result` as the user saw it (`mixed`: the screen said "Mixed
// Breed" of its first dog), with every dog of a photo of several, from
// `source`, now. Returns its id; none when history is off or the store could
// not take it.
std::optional<std::int64_t> keep(const ScanResult& result, const ScanSource& source, bool mixed);
// The dogs of kept scan `id` are those of `result` (dogs found in its picture
// after it was kept). False when they could not be kept; the scan stays as it
// was.
bool keepDogs(std::int64_t id, const ScanResult& result);
// Where the dogs of `result` stand and the dogs beside its first, as an entry
// keeps them (none and empty for one dog).
void describeDogs(const ScanResult& result, HistoryEntry& entry);
// A kept entry as a result again, on `picture` (its thumbnail): its breeds,
// and for a scan of several dogs every dog with its box in the picture's
// pixels.
ScanResult resultOf(const HistoryEntry& entry, std::shared_ptr<const PixelBuffer> picture);
// The user's correction of each dog of the entry, in the order of its dogs.
std::vector<std::optional<HistoryCorrection>> corrections(const HistoryEntry& entry);

// True once after keep() first failed since the process started or since a
// scan was last kept: the caller tells the user, and later failures stay
// quiet until a scan is kept again.
bool takeUnreportedFailure();

// The name an entry is listed under: its correction's breed (or "Mixed /
// don't know"), else "Mixed Breed" or the top breed's name.
std::string listedName(const HistoryEntry& entry, const BreedNames& names);
// The correction as people read it: the breed's name, the name the user
// typed, or "Mixed / don't know".
std::string correctionName(const HistoryCorrection& correction, const BreedNames& names);
// Whether `search` (case ignored) occurs in a breed name the entry shows of
// any of its dogs: the dog's correction, and its top breed (or every listed
// breed of a mix). An empty search matches everything.
bool matches(const HistoryEntry& entry, std::string_view search, const BreedNames& names);

}  // namespace ScanHistory

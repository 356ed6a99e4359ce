#include "ScanHistory.h"

#include <algorithm>
#include <cctype>
#include <cmath>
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
  describeDogs(result, entry);
  if (result.baseImageBuffer()) {
    if (auto jpeg = jpegThumbnail(*result.baseImageBuffer(), kThumbnailSide, kThumbnailQuality)) {
      entry.thumbnail = std::move(*jpeg);
    }
  }
  auto id = store()->add(entry);
  std::lock_guard lock(failureMutex());
  if (!id) {
    if (!failureSaid()) {
      Console::warn(id.error().message + "; scans are not kept in the history until it can be written again.");
      failureSaid() = true;
      failureUnreported() = true;
    }
    return std::nullopt;
  }
  failureSaid() = false;
  return *id;
}

bool keepDogs(std::int64_t id, const ScanResult& result) {
  HistoryEntry dogs;
  describeDogs(result, dogs);
  auto kept = store()->setDogs(id, dogs.box, dogs.otherDogs);
  if (!kept) Console::print(kept.error().message);
  return kept && *kept;
}

void describeDogs(const ScanResult& result, HistoryEntry& entry) {
  entry.box.reset();
  entry.otherDogs.clear();
  const auto& picture = result.baseImageBuffer();
  // Boxes are kept as shares of the picture, which only a picture gives.
  if (result.dogs().size() < 2 || !picture || picture->width() <= 0 || picture->height() <= 0) return;
  const double width = picture->width(), height = picture->height();
  auto share = [&](const DogRegion& box) {
    return HistoryBox{box.x / width, box.y / height, box.width / width, box.height / height};
  };
  entry.box = share(result.dogs().front().box);
  for (std::size_t i = 1; i < result.dogs().size(); ++i) {
    const ScanResult dog(result.dogs()[i].breeds, nullptr);
    entry.otherDogs.push_back({share(result.dogs()[i].box), dog.topBreeds(), !dog.isSingleBreed(), std::nullopt});
  }
}

ScanResult resultOf(const HistoryEntry& entry, std::shared_ptr<const PixelBuffer> picture) {
  ScanResult result(entry.breeds, picture);
  if (!entry.box) return result;
  const int width = picture ? picture->width() : 0, height = picture ? picture->height() : 0;
  auto pixels = [&](const HistoryBox& box) {
    return DogRegion{static_cast<int>(std::lround(box.left * width)), static_cast<int>(std::lround(box.top * height)),
                     static_cast<int>(std::lround(box.width * width)),
                     static_cast<int>(std::lround(box.height * height)), 0};
  };
  std::vector<DogInPicture> dogs{{pixels(*entry.box), entry.breeds}};
  for (const auto& dog : entry.otherDogs) dogs.push_back({pixels(dog.box), dog.breeds});
  return result.withDogs(std::move(dogs));
}

std::vector<std::optional<HistoryCorrection>> corrections(const HistoryEntry& entry) {
  std::vector<std::optional<HistoryCorrection>> all{entry.correction};
  for (const auto& dog : entry.otherDogs) all.push_back(dog.correction);
  return all;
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
  auto shows = [&](const std::optional<HistoryCorrection>& correction, bool mixed, const std::vector<Pupkin>& breeds) {
    if (correction && has(correctionName(*correction, names))) return true;
    if (mixed) {
      return std::any_of(breeds.begin(), breeds.end(),
                         [&](const Pupkin& breed) { return has(names.displayName(breed.identifier)); });
    }
    return !breeds.empty() && has(names.displayName(breeds.front().identifier));
  };
  if (shows(entry.correction, entry.mixed, entry.breeds)) return true;
  return std::any_of(entry.otherDogs.begin(), entry.otherDogs.end(),
                     [&](const HistoryDog& dog) { return shows(dog.correction, dog.mixed, dog.breeds); });
}

}  // namespace ScanHistory

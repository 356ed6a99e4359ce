#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Pupkin.h"

// Where a kept scan came from: the live camera, or a photo, kept by its
// whole path so that it can be found again (scans kept before held its name
// only, and still do).
struct ScanSource {
  enum class Kind { camera, photo };
  Kind kind = Kind::camera;
  std::string file;

  static ScanSource camera() { return {}; }
  // `file` made absolute (a photo named on the command line is relative to
  // where the app started), its links left as they are.
  static ScanSource photo(const std::filesystem::path& file);
  // "camera" or "photo", as stored and as woofsy-cli prints it.
  const char* kindName() const { return kind == Kind::photo ? "photo" : "camera"; }

  friend bool operator==(const ScanSource&, const ScanSource&) = default;
};

// What the user said a kept scan really shows: a breed of the breed table
// by its identifier, a breed the table does not have by the name the user
// typed, or none for "Mixed / don't know".
struct HistoryCorrection {
  std::optional<std::string> identifier;

  friend bool operator==(const HistoryCorrection&, const HistoryCorrection&) = default;
};

// Where a dog stands in a kept scan's photo, as shares of the photo's width
// and height (0 to 1): the same place on the thumbnail as on the photo.
struct HistoryBox {
  double left = 0, top = 0, width = 0, height = 0;

  friend bool operator==(const HistoryBox&, const HistoryBox&) = default;
};

// A dog of a kept scan beside the one the entry names, in a photo that
// showed several.
struct HistoryDog {
  HistoryBox box;
  std::vector<Pupkin> breeds;   // at most five, most confident first
  bool mixed = false;           // the result screen called it "Mixed Breed"
  std::optional<HistoryCorrection> correction;

  friend bool operator==(const HistoryDog&, const HistoryDog&) = default;
};

// One kept scan. A plain value; listings leave the thumbnail out. Its
// breeds, verdict and correction are those of the dog it names: the only dog,
// or the first (the largest) of several.
struct HistoryEntry {
  std::int64_t id = 0;          // the store's, never reused
  std::int64_t time = 0;        // milliseconds since the Unix epoch, UTC
  ScanSource source;
  std::vector<Pupkin> breeds;   // at most five, most confident first
  bool mixed = false;           // the result screen said "Mixed Breed"
  std::optional<HistoryCorrection> correction;
  std::vector<std::uint8_t> thumbnail;  // JPEG, at most 512 px on its longer side
  // A photo of several dogs: where the first stands, and every other dog,
  // largest first. None and empty for one dog.
  std::optional<HistoryBox> box;
  std::vector<HistoryDog> otherDogs;

  static constexpr std::size_t kBreedCount = 5;

  // How many dogs the scan showed: 1 for a photo of one dog.
  std::size_t dogCount() const { return 1 + otherDogs.size(); }
  std::optional<Pupkin> topBreed() const {
    return breeds.empty() ? std::nullopt : std::optional<Pupkin>(breeds.front());
  }
};

// `time` as "2024-05-12T14:03:07.250Z".
std::string isoTime(std::int64_t millisecondsSinceEpoch);
// `time` as the clock on this machine's wall read then, "2024-05-12 16:03:07"
// (TZ, else the system's time zone).
std::string localTime(std::int64_t millisecondsSinceEpoch);

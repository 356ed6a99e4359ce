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

// One kept scan. A plain value; listings leave the thumbnail out.
struct HistoryEntry {
  std::int64_t id = 0;          // the store's, never reused
  std::int64_t time = 0;        // milliseconds since the Unix epoch, UTC
  ScanSource source;
  std::vector<Pupkin> breeds;   // at most five, most confident first
  bool mixed = false;           // the result screen said "Mixed Breed"
  std::optional<HistoryCorrection> correction;
  std::vector<std::uint8_t> thumbnail;  // JPEG, at most 512 px on its longer side

  static constexpr std::size_t kBreedCount = 5;

  std::optional<Pupkin> topBreed() const {
    return breeds.empty() ? std::nullopt : std::optional<Pupkin>(breeds.front());
  }
};

// `time` as "2024-05-12T14:03:07.250Z".
std::string isoTime(std::int64_t millisecondsSinceEpoch);
// `time` as the clock on this machine's wall read then, "2024-05-12 16:03:07"
// (TZ, else the system's time zone).
std::string localTime(std::int64_t millisecondsSinceEpoch);

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Result.h"

// Breed keywords for photo managers (digiKam, darktable, Lightroom, Immich),
// kept in an XMP sidecar beside the photo, "PHOTO.xmp" (photo.jpg.xmp): the
// photo itself is never opened for writing. What is written:
//   dc:subject                "Dog" and the breed's name
//   lr:hierarchicalSubject    "Animals|Dog|<breed>"
//   digiKam:TagsList          "Animals/Dog/<breed>"
//   woofsy:breed, woofsy:identifier, woofsy:confidence   (Woofsy's own namespace)
// An existing sidecar keeps every other field as it was (an ordered keyword
// list stays ordered); the keywords of an earlier Woofsy breed are replaced,
// so running again never piles up breeds. Only a sidecar that reads
// completely is changed, and only when the packet written back still says
// all it said (XmpPacket): one cut short, with a stray "&", nested absurdly
// deep, not XMP, read-only or holding what the XMP toolkit would rewrite is
// left byte for byte as it was, with an error. The new packet is written
// whole to a temporary file beside the sidecar and flushed, then copied over
// the sidecar in place, which keeps its inode, hard links and mode; a new
// sidecar gets the mode of any new file under the umask.
//
struct BreedTag {
  std::string breed;       // the display name, or "Mixed Breed"
  std::string identifier;  // the likeliest label
  double confidence = 0;   // 0 to 1
};

namespace XmpSidecar {

inline constexpr const char* kNamespace = "https://woofsy.app/xmp/1.0/";
inline constexpr const char* kPrefix = "woofsy";

// A sidecar is a few kilobytes; a file larger than this is none.
inline constexpr std::uint64_t kMaximumBytes = std::uint64_t{16} << 20;

std::filesystem::path pathFor(const std::filesystem::path& photo);

// The keywords `tag` becomes, as "field: value" lines, for a dry run.
std::vector<std::string> describe(const BreedTag& tag);

// The sidecar `existing` holds (none: no sidecar yet) with `tag` written in,
// or why it must stay as it is (one line, without a file's name).
Result<std::string> merged(const std::optional<std::string>& existing, const BreedTag& tag);

// Writes or updates the sidecar of `photo`. An error naming the sidecar when
// it is not a regular file, is read-only, does not read completely as XMP,
// would lose or change a value, or cannot be written; it is then as it was.
Status writeBreed(const std::filesystem::path& photo, const BreedTag& tag);

}  // namespace XmpSidecar

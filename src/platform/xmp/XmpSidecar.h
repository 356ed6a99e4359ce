#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Result.h"

// Breed keywords and the dogs' places for photo managers (digiKam,
// darktable, Lightroom, Immich), kept in an XMP sidecar beside the photo,
// "PHOTO.xmp" (photo.jpg.xmp): the photo itself is never opened for writing.
// What is written, for every dog of the photo:
//   dc:subject                "Dog" and each dog's breed, once
//   lr:hierarchicalSubject    "Animals|Dog|<breed>"
//   digiKam:TagsList          "Animals/Dog/<breed>"
//   mwg-rs:Regions            a region of Type "Pet" named by the breed, for
//                             each dog with a box (XmpRegions)
//   woofsy:breed, woofsy:identifier, woofsy:confidence   (Woofsy's own
//                             namespace: the first, largest dog) and
//   woofsy:breeds             every dog's breed, largest first
// A mixed dog is "Mixed Breed" everywhere, never its likeliest breed: a
// keyword is what the user finds the photo by, and a guess at 40 % would
// file a mongrel among the purebreds.
// An existing sidecar keeps every other field as it was (an ordered keyword
// list stays ordered, other tools' regions stay); the keywords and regions
// of an earlier Woofsy run are replaced, so running again never piles up
// breeds. Only a sidecar that reads completely is changed, and only when the
// packet written back still says all it said (XmpPacket): one cut short,
// with a stray "&", nested absurdly deep, not XMP, read-only or holding what
// the XMP toolkit would rewrite is left byte for byte as it was, with an
// error. The new packet is written whole to a temporary file beside the
// sidecar and flushed, then copied over the sidecar in place, which keeps
// its inode, hard links and mode; a new sidecar gets the mode of any new
// file under the umask.
//
struct BreedTag {
  std::string breed;       // the display name, or "Mixed Breed"
  std::string identifier;  // the likeliest label
  double confidence = 0;   // 0 to 1
};

// Every dog of one photo.
struct PhotoTags {
  struct Dog {
    BreedTag tag;
    // x, y, width, height in the photo's pixels, upright as it is shown;
    // none: a dog known without its place, which gets no region.
    std::optional<std::array<int, 4>> box;
  };
  std::vector<Dog> dogs;  // at least one, largest first
  // The photo upright, in its own pixels, and the EXIF orientation (1 to 8)
  // that turned the photo as stored upright: regions are given in the
  // photo as stored.
  int width = 0;
  int height = 0;
  int orientation = 1;
};

namespace XmpSidecar {

inline constexpr const char* kNamespace = "https://woofsy.app/xmp/1.0/";
inline constexpr const char* kPrefix = "woofsy";

// A sidecar is a few kilobytes; a file larger than this is none.
inline constexpr std::uint64_t kMaximumBytes = std::uint64_t{16} << 20;

std::filesystem::path pathFor(const std::filesystem::path& photo);

// The keywords and regions `tags` become, as "field: value" lines, for a
// dry run.
std::vector<std::string> describe(const PhotoTags& tags);

// The sidecar `existing` holds (none: no sidecar yet) with `tags` written
// in, or why it must stay as it is (one line, without a file's name).
Result<std::string> merged(const std::optional<std::string>& existing, const PhotoTags& tags);

// Writes or updates the sidecar of `photo`. An error naming the sidecar when
// it is not a regular file, is read-only, does not read completely as XMP,
// would lose or change a value, or cannot be written; it is then as it was.
Status writeTags(const std::filesystem::path& photo, const PhotoTags& tags);

// The same for a photo known only by its breed: one dog, no region.
inline Status writeBreed(const std::filesystem::path& photo, const BreedTag& tag) {
  return writeTags(photo, PhotoTags{{{tag, std::nullopt}}});
}

}  // namespace XmpSidecar

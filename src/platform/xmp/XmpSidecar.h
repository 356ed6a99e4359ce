#pragma once

#include <filesystem>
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
// An existing sidecar keeps every other field; the keywords of an earlier
// Woofsy breed are replaced, so running again never piles up breeds. The
// sidecar is replaced whole through a temporary file, so a failure leaves the
// earlier one as it was.
//
// Safe from any thread (calls into the XMP toolkit are serialised).
struct BreedTag {
  std::string breed;       // the display name, or "Mixed Breed"
  std::string identifier;  // the likeliest label
  double confidence = 0;   // 0 to 1
};

namespace XmpSidecar {

inline constexpr const char* kNamespace = "https://woofsy.app/xmp/1.0/";
inline constexpr const char* kPrefix = "woofsy";

std::filesystem::path pathFor(const std::filesystem::path& photo);

// The keywords `tag` becomes, as "field: value" lines, for a dry run.
std::vector<std::string> describe(const BreedTag& tag);

// Writes or updates the sidecar of `photo`. An error when the sidecar is not
// a file, is not XMP (it is then left alone), or cannot be written.
Status writeBreed(const std::filesystem::path& photo, const BreedTag& tag);

}  // namespace XmpSidecar

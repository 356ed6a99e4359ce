#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

// What identify found in one photo, in the form every report is written
// from: names already looked up, no pixels kept (only a small thumbnail
// when a report shows pictures). A plain value.
struct PhotoRecord {
  struct Breed {
    std::string identifier;  // the classifier's label
    std::string name;        // its display name
    double confidence = 0;   // 0 to 1
  };

  std::string file;  // as given
  // The key a later run finds the photo by: its canonical path as a file URI
  // (see PhotoKey.h); "-" for standard input.
  std::string uri;
  std::optional<std::string> error;  // set: the photo could not be identified
  bool dog = false;
  // The breed's display name, "Mixed Breed" when no breed is likely enough,
  // empty without a dog.
  std::string name;
  std::vector<Breed> breeds;  // the likeliest, at most five, most likely first
  // Every dog the photo shows, largest first; the first is the one the
  // fields above name. Empty without a dog.
  struct Dog {
    std::array<int, 4> box{};  // x, y, width, height in the photo's pixels
    std::string name;          // as `name` above
    std::vector<Breed> breeds;
  };
  std::vector<Dog> dogs;
  // The photo's size in its own pixels, upright as the boxes are, and the
  // EXIF orientation (1 to 8) that turned the photo as stored upright: a
  // sidecar's regions are given in the photo as stored. 0 x 0 for a photo
  // that was not read.
  std::array<int, 2> size{};
  int orientation = 1;
  std::string thumbnail;      // "data:image/jpeg;base64,...", or empty
  // Set: a heat map was asked for and could not be made or written (the
  // breeds above still stand).
  std::optional<std::string> heatMapError;
  // The heat map written for this photo, as the --heatmap folder was given
  // joined with its name.
  std::optional<std::string> heatMap;

  // What the photo showed of a dog, whatever the verdict.
  struct DogEvidence {
    double dogMass = 0;         // the dog classes' share of the general model's answer for the photo, 0 to 1
    bool dogInTopFive = false;  // a dog among the general model's five best labels
    std::optional<std::array<int, 4>> region;  // the dog's region read: x, y, width, height in the photo's pixels
    double regionDogMass = 0;   // the dog classes' share its views agree on; 0 without a region
  };
  std::optional<DogEvidence> evidence;  // none for a photo that was not classified
};

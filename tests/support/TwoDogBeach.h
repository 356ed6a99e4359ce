#pragma once

#include <filesystem>
#include <vector>

// A photo of two dogs apart that the shipped models find as two dogs: the
// shared beach 900 px wide with the Dalmatian at its left and the
// Rottweiler at its right, each 38 % of its width (at most 90 % of its
// height), as the locator's own test pastes them. Made afresh by the tests
// that need it, never kept in the repository.
namespace TwoDogBeach {

// Where a dog was pasted, in the photo's pixels.
struct Placed {
  int x = 0, y = 0, width = 0, height = 0;
};

// Writes the photo to `file` (JPEG, or PNG by the name's extension) and says
// where the Dalmatian and then the Rottweiler stand; empty when the shared
// photos cannot be read or the file cannot be written.
std::vector<Placed> write(const std::filesystem::path& file);

}  // namespace TwoDogBeach

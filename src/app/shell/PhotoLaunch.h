#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NavigationController;

// `woofsy --photo FILE`: the result screen for one photo, straight after
// launch, classified exactly as a photo picked from the library is.
namespace PhotoLaunch {

// The photo named by "--photo FILE" or "--photo=FILE", if any (the last one
// wins).
std::optional<std::filesystem::path> photoArgument(const std::vector<std::string>& arguments);

// Classifies `photo` on the main queue and pushes its result screen on
// `navigation`, or shows the "No Results" alert over its top screen when the
// photo cannot be read or shows no dog. Main queue.
void openPhoto(const std::filesystem::path& photo, const std::shared_ptr<NavigationController>& navigation);

}  // namespace PhotoLaunch

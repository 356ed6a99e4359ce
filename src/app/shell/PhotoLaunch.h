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

// Classifies `photo` off the main queue (DispatchQueue::userInitiated) and
// pushes its result screen on `navigation`, kept in the scan history like a
// photo picked in the app. Over its top screen instead: the "No Results"
// alert when the photo shows no dog, or an alert saying why when the file
// cannot be read as a photo (missing, no picture, too large). Main queue.
void openPhoto(const std::filesystem::path& photo, const std::shared_ptr<NavigationController>& navigation);

}  // namespace PhotoLaunch

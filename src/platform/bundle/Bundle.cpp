/*
 * Chooses the main resource folder and turns resource names into paths inside a bundle's folder.
 * main() makes its choice once, on first use, so a later change of the environment does not move
 * it. url() looks at the disk on each call, and requiredURL() builds on it.
 */
#include "Bundle.h"

#include <cstdlib>
#include <system_error>

#include "Console.h"

namespace fs = std::filesystem;

namespace {

fs::path locateMainResources() {
  // Taken as given, without a test that the folder exists.
  if (const char* dir = std::getenv("WOOFSY_RESOURCES_DIR"); dir && *dir) return dir;
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    // /opt/app/bin/woofsy leads to /opt/app/share/woofsy.
    fs::path beside = exe.parent_path().parent_path() / "share" / "woofsy";
    if (fs::is_directory(beside, error)) return beside;
  }
  return WOOFSY_BUILD_RESOURCES_DIR;
}

}  // namespace

Bundle::Bundle(fs::path resourcePath) : resourcePath_(std::move(resourcePath)) {}

const Bundle& Bundle::main() {
  static const Bundle bundle(locateMainResources());
  return bundle;
}

std::optional<fs::path> Bundle::url(std::string_view forResource,
                                    std::string_view withExtension) const {
  std::string fileName(forResource);
  if (!withExtension.empty()) fileName += "." + std::string(withExtension);
  // A resource name is a plain file name; anything that could walk out of the
  // bundle folder is simply not a resource.
  if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "." ||
      fileName == "..") {
    return std::nullopt;
  }
  fs::path candidate = resourcePath_ / fileName;
  std::error_code error;
  if (!fs::exists(candidate, error)) return std::nullopt;
  return candidate;
}

fs::path Bundle::requiredURL(std::string_view forResource, std::string_view withExtension) const {
  if (auto found = url(forResource, withExtension)) return *found;
  std::string name(forResource);
  if (!withExtension.empty()) name += "." + std::string(withExtension);
  // fatal() does not return, so this path needs no return value.
  Console::fatal("missing resource " + name + " in " + resourcePath_.string());
}

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Finds the resources shipped with the program by name and extension.
// The main bundle's folder is, in order: $WOOFSY_RESOURCES_DIR; share/woofsy
// beside the running program's bin/ folder (the build tree and an install
// look alike); the build tree's resource folder this binary was built with.
class Bundle {
 public:
  explicit Bundle(std::filesystem::path resourcePath);

  static const Bundle& main();

  const std::filesystem::path& resourcePath() const { return resourcePath_; }

  // "<resourcePath>/<name>.<extension>" when it exists (file or folder);
  // an empty extension means the name is the whole file name.
  std::optional<std::filesystem::path> url(std::string_view forResource,
                                           std::string_view withExtension) const;

  // Like url(), but a missing resource is a packaging fault that stops the
  // program with one line naming it.
  std::filesystem::path requiredURL(std::string_view forResource,
                                    std::string_view withExtension) const;

 private:
  std::filesystem::path resourcePath_;
};

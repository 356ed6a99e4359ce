/*
 * Redirects the home variables into a prepared folder tree, then puts the saved values back on
 * destruction. UserFolders is reset after each switch, once the new environment is in place.
 */
#include "UserHome.h"

#include <cstdlib>
#include <fstream>

#include "UserFolders.h"

namespace fs = std::filesystem;

UserHome::UserHome(const fs::path& root) : home_(root / "home") {
  for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
    const char* value = std::getenv(name);
    // Copies the value before setenv can invalidate the pointer; nullopt marks an unset variable,
    // distinct from an empty one.
    saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
  }
  fs::create_directories(pictures());
  fs::create_directories(home_ / ".config");
  setenv("HOME", home_.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
  // $HOME is written literally, leaving its expansion to whoever reads the file.
  writeUserDirs({"# written by xdg-user-dirs-update", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"",
                 "XDG_PICTURES_DIR=\"$HOME/Pictures\""});
  UserFolders::resetForTesting();
}

UserHome::~UserHome() {
  for (const auto& [name, value] : saved_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  UserFolders::resetForTesting();
}

void UserHome::writeUserDirs(const std::vector<std::string>& lines) const {
  std::ofstream file(home_ / ".config" / "user-dirs.dirs", std::ios::trunc);
  for (const auto& line : lines) file << line << "\n";
}

fs::path UserHome::makeFile(const fs::path& relative, const std::string& contents) const {
  // An absolute path here would replace home_ instead of extending it.
  fs::path file = home_ / relative;
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so contents are flushed before the
  // path is returned.
  std::ofstream(file, std::ios::binary) << contents;
  return file;
}

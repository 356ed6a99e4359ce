#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A user's home for one test: $HOME and $XDG_CONFIG_HOME point into `root`
// (a temporary folder the test owns), with a "Pictures" folder named in
// user-dirs.dirs the way desktops write it. Restores both variables and
// forgets the choosers' remembered folder on both ends.
class UserHome {
 public:
  explicit UserHome(const std::filesystem::path& root);
  ~UserHome();
  UserHome(const UserHome&) = delete;
  UserHome& operator=(const UserHome&) = delete;

  const std::filesystem::path& path() const { return home_; }
  std::filesystem::path pictures() const { return home_ / "Pictures"; }
  // Replaces user-dirs.dirs with `lines`.
  void writeUserDirs(const std::vector<std::string>& lines) const;
  // A file holding `contents` at `relative` under the home, with its folders.
  std::filesystem::path makeFile(const std::filesystem::path& relative, const std::string& contents = "x") const;

 private:
  struct Saved {
    std::string name;
    std::optional<std::string> value;
  };
  std::filesystem::path home_;
  std::vector<Saved> saved_;
};

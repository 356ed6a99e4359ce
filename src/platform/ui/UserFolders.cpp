/*
 * Chooses the folder to start in: the last one used, else the user's pictures folder, else home.
 * The last folder is kept both in the process and in UserDefaults, and is checked again on each
 * read because it may have vanished. The pictures folder comes from the desktop's user-dirs.dirs
 * file.
 */
#include "UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "UserDefaults.h"

namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& rememberedInProcess() {
  static std::optional<fs::path> folder;
  return folder;
}

// A path in its plain form, without "." or ".." parts or a trailing "/".
fs::path plain(const fs::path& path) {
  fs::path normal = path.lexically_normal();
  // "/a/b/" has no file name after its last slash, so its parent, "/a/b", is taken; the root stays
  // as it is. The work is on text alone, so symbolic links are not resolved.
  return normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path();
}

bool isFolder(const fs::path& path) {
  std::error_code error;
  // The error_code form reports a missing or unreadable path as false instead of throwing.
  return fs::is_directory(path, error);
}

// The value of one line of user-dirs.dirs: a double-quoted shell word,
// "$HOME/..." or an absolute path, with backslash escapes.
std::optional<fs::path> userDirValue(const std::string& quoted) {
  if (quoted.size() < 2 || quoted.front() != '"') return std::nullopt;
  std::string value;
  bool closed = false;
  for (std::size_t i = 1; i < quoted.size(); ++i) {
    char c = quoted[i];
    if (c == '\\' && i + 1 < quoted.size()) {
      // An escaped character is taken literally, so \" does not end the value.
      value += quoted[++i];
    } else if (c == '"') {
      closed = true;
      break;
    } else {
      value += c;
    }
  }
  if (!closed) return std::nullopt;
  if (value == "$HOME") return UserFolders::home();
  // "$HOME/Pictures" drops its first 6 characters and appends "Pictures" to home. Other variables
  // are not expanded and fail the absolute-path test below.
  if (value.rfind("$HOME/", 0) == 0) return UserFolders::home() / value.substr(6);
  if (value.empty() || value.front() != '/') return std::nullopt;
  return fs::path(value);
}

}  // namespace

namespace UserFolders {

fs::path home() {
  if (const char* variable = std::getenv("HOME"); variable && *variable) return variable;
  if (const passwd* account = getpwuid(getuid()); account && account->pw_dir && *account->pw_dir) {
    return account->pw_dir;
  }
  return "/";
}

std::optional<fs::path> pictures() {
  fs::path config;
  // A relative value is ignored in favour of the default folder.
  if (const char* variable = std::getenv("XDG_CONFIG_HOME"); variable && *variable == '/') {
    config = variable;
  } else {
    config = home() / ".config";
  }
  std::ifstream file(config / "user-dirs.dirs");
  std::optional<fs::path> found;
  std::string line;
  while (std::getline(file, line)) {
    std::size_t start = line.find_first_not_of(" \t");
    // 17 is the length of "XDG_PICTURES_DIR=". If the file cannot be opened, the loop does not run
    // and nothing is found.
    if (start == std::string::npos || line.compare(start, 17, "XDG_PICTURES_DIR=") != 0) continue;
    found = userDirValue(line.substr(start + 17));  // the last assignment wins, as in the shell
  }
  if (!found) return std::nullopt;
  fs::path folder = plain(*found);
  // An entry pointing at home is the user-dirs way of switching a folder off. Both sides are
  // normalised, so "$HOME/" matches too.
  if (folder == plain(home())) return std::nullopt;
  if (!isFolder(folder)) return std::nullopt;
  return folder;
}

std::optional<fs::path> lastUsed() {
  std::optional<fs::path> candidate = rememberedInProcess();
  // The stored setting is read only when this process remembers nothing; a remembered folder that
  // has vanished does not fall back to it.
  if (!candidate) {
    if (auto stored = UserDefaults::standard()->stringForKey(kLastFolderKey); stored && !stored->empty()) {
      candidate = fs::path(*stored);
    }
  }
  if (!candidate || !candidate->is_absolute() || !isFolder(*candidate)) return std::nullopt;
  return candidate;
}

void remember(const fs::path& folder) {
  if (folder.empty()) return;
  // Made absolute now, because a relative path would change meaning with the working directory.
  fs::path absolute = plain(folder.is_absolute() ? folder : fs::absolute(folder));
  rememberedInProcess() = absolute;
  UserDefaults::standard()->set(absolute.string(), kLastFolderKey);
}

fs::path start() {
  if (auto last = lastUsed()) return *last;
  if (auto folder = pictures()) return *folder;
  return home();
}

// Forgets only the copy in the process; the next lastUsed() reads UserDefaults again.
void resetForTesting() { rememberedInProcess().reset(); }

}  // namespace UserFolders

/*
 * Works out where the app's settings, data and cache live, and keeps what is stored there private
 * to the user. config, data and cache only build paths from the environment through one shared
 * helper and create nothing. preparePrivateFile calls createPrivateFolder first, because a file
 * cannot be created in a folder that is missing.
 */
#include "StateDirectories.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

const char* nonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// An unset or empty variable falls through to the next choice: with only HOME=/home/me set, data()
// gives /home/me/.local/share/woofsy.
fs::path under(const char* xdgVariable, const char* homeFallback) {
  if (const char* home = nonEmptyEnv("WOOFSY_HOME")) return home;
  // XDG says relative values are invalid and must be ignored.
  if (const char* xdg = nonEmptyEnv(xdgVariable); xdg && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / "woofsy";
  }
  const char* home = nonEmptyEnv("HOME");
  return fs::path(home ? home : "/tmp") / homeFallback / "woofsy";
}

}  // namespace

namespace StateDirectories {
fs::path config() { return under("XDG_CONFIG_HOME", ".config"); }
fs::path data() { return under("XDG_DATA_HOME", ".local/share"); }
fs::path cache() { return under("XDG_CACHE_HOME", ".cache"); }

std::error_code createPrivateFolder(const fs::path& folder) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) == 0) {
    if (!S_ISDIR(status.st_mode)) return std::make_error_code(std::errc::not_a_directory);
    if (folder.filename() == "woofsy" && (status.st_mode & 077) != 0) ::chmod(folder.c_str(), status.st_mode & 0700);
    return {};
  }
  // Parents come first because mkdir makes a single level; the comparison ends the recursion at
  // the root, whose parent is itself.
  if (folder.has_parent_path() && folder.parent_path() != folder) {
    if (auto error = createPrivateFolder(folder.parent_path())) return error;
  }
  // EEXIST means the folder appeared after the stat above, which is as good as having made it.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {errno, std::generic_category()};
  return {};
}

void preparePrivateFile(const fs::path& file) {
  createPrivateFolder(file.parent_path());
  int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (descriptor >= 0) {
    struct stat status {};
    // Masking with 0700 clears group and other bits but keeps the owner's: 0644 becomes 0600.
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 077) != 0) {
      ::fchmod(descriptor, status.st_mode & 0700);
    }
    ::close(descriptor);
  }
  for (const char* journal : {"-wal", "-shm", "-journal"}) {
    fs::path side = file;
    side += journal;
    struct stat status {};
    if (::lstat(side.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 077) != 0) {
      ::chmod(side.c_str(), status.st_mode & 0700);
    }
  }
}
}  // namespace StateDirectories

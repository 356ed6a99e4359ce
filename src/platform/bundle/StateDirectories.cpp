/*
 * Builds the three folder paths from environment variables, without creating the folders or
 * testing that they exist.
 */
#include "StateDirectories.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

const char* nonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

fs::path under(const char* xdgVariable, const char* homeFallback) {
  // Used bare, with no "woofsy" folder added, and ahead of the XDG variables.
  if (const char* home = nonEmptyEnv("WOOFSY_HOME")) return home;
  // XDG says relative values are invalid and must be ignored.
  if (const char* xdg = nonEmptyEnv(xdgVariable); xdg && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / "woofsy";
  }
  // Without HOME the settings folder, for one, becomes /tmp/.config/woofsy.
  const char* home = nonEmptyEnv("HOME");
  return fs::path(home ? home : "/tmp") / homeFallback / "woofsy";
}

}  // namespace

namespace StateDirectories {
fs::path config() { return under("XDG_CONFIG_HOME", ".config"); }
fs::path data() { return under("XDG_DATA_HOME", ".local/share"); }
fs::path cache() { return under("XDG_CACHE_HOME", ".cache"); }
}  // namespace StateDirectories

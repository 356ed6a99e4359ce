/*
 * Points WOOFSY_HOME at a new temporary folder and resets shared state through registered hooks,
 * on construction and again on destruction.
 */
#include "TemporaryHome.h"

#include <cstdlib>
#include <vector>

#include "UserDefaults.h"

namespace fs = std::filesystem;

namespace {
std::vector<TemporaryHome::ResetHook>& hooks() {
  // Built on first use, so hooks can be added even during static initialization.
  static std::vector<TemporaryHome::ResetHook> list;
  return list;
}
}  // namespace

TemporaryHome::TemporaryHome() {
  // mkdtemp replaces the X's in place, hence the writable string.
  std::string pattern = (fs::temp_directory_path() / "woofsy-test-XXXXXX").string();
  path_ = mkdtemp(pattern.data());
  if (const char* old = std::getenv("WOOFSY_HOME")) {
    hadPrevious_ = true;
    previous_ = old;
  }
  setenv("WOOFSY_HOME", path_.c_str(), 1);
  simulateNewProcess();
}

TemporaryHome::~TemporaryHome() {
  simulateNewProcess();
  if (hadPrevious_) {
    setenv("WOOFSY_HOME", previous_.c_str(), 1);
  } else {
    unsetenv("WOOFSY_HOME");
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void TemporaryHome::simulateNewProcess() {
  UserDefaults::resetStandardForTesting();
  for (auto hook : hooks()) hook();
}

void TemporaryHome::addResetHook(ResetHook hook) { hooks().push_back(hook); }

#pragma once

#include <filesystem>
#include <string>

// A fresh, empty $WOOFSY_HOME for one test, removed afterwards, with the
// process-wide stores forgotten on both ends so nothing leaks between tests.
class TemporaryHome {
 public:
  TemporaryHome();
  ~TemporaryHome();
  const std::filesystem::path& path() const { return path_; }

  // Forgets every process-wide object, as if a new process started on the
  // same home. Other subsystems add their own resets through addResetHook.
  static void simulateNewProcess();
  using ResetHook = void (*)();
  static void addResetHook(ResetHook hook);

 private:
  std::filesystem::path path_;
  std::string previous_;
  bool hadPrevious_ = false;
};

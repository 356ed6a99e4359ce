#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"

// woofsy-cli as a user runs it: an argument vector (no shell, so any file
// name passes as it is), the test's environment plus overrides, standard
// input from a file, and everything it printed kept for the test and for
// failure messages. Test executables that use it depend on woofsy-cli.
struct CliRun {
  ChildProcess::Ending ending;
  int status = -1;  // the exit status; -1 when a signal ended it
  std::string out;
  std::string err;

  std::vector<std::string> lines() const;  // of out
  // The command, how it ended and its stderr, for EXPECT messages.
  std::string describe() const;
  std::vector<std::string> arguments;  // the program and its arguments
};

struct CliOptions {
  std::map<std::string, std::string> environment;
  std::optional<std::filesystem::path> standardInput;
  double timeoutSeconds = 300;
};

CliRun runCli(const std::vector<std::string>& arguments, const CliOptions& options = {});
// Any program the same way (`command`[0] looked up in PATH), for the tests
// that set a scene with sqlite3, unshare or a shell first.
CliRun runProgram(const std::vector<std::string>& command, const CliOptions& options = {});

// woofsy-cli started and left running (to be interrupted, say); its output
// goes to `out` and `err`.
std::optional<ChildProcess> startCli(const std::vector<std::string>& arguments, const std::filesystem::path& out,
                                     const std::filesystem::path& err, const CliOptions& options = {});

// The built woofsy-cli.
std::string cliProgram();

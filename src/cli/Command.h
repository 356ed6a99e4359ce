#pragma once

#include <string>
#include <string_view>
#include <vector>

// One subcommand of woofsy-cli. Each command lives in its own file and
// registers itself with a static CommandRegistration, so adding a command
// touches no other file.
struct Command {
  std::string name;
  std::string usage;    // e.g. "identify [--json] PHOTO..."
  std::string summary;  // one line for --help
  // Arguments after the command name. Returns the exit status:
  // 0 success, 1 failure, 2 bad usage.
  int (*run)(const std::vector<std::string>& arguments);
};

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct CommandRegistration {
  explicit CommandRegistration(Command command);
};

const std::vector<Command>& registeredCommands();

// Prints "usage: woofsy-cli <usage>" for `command` on stderr and returns kExitUsage.
int usageError(const Command& command, std::string_view why);

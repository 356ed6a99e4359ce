#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One subcommand of woofsy-cli. Each command lives in its own file and
// registers itself with a static CommandRegistration, so adding a command
// touches no other file. Commands that need no models or video live in
// src/cli and run in woofsy-cli itself; the others live in src/cli/vision and
// run in woofsy-cli-vision, which woofsy-cli hands them to, so a quick
// command never loads OpenCV.
//
// Everything here runs on the main thread, once per process.
struct Command {
  // What runs once the command line has been parsed; returns the exit status.
  using Run = std::function<int()>;

  std::string name;
  std::string summary;  // one line for the command list
  // Declares the command's options and arguments on `app` (its own
  // subcommand, already named and described) and returns what runs once they
  // are parsed. Options hold their values in state the returned Run shares.
  std::function<Run(CLI::App& app)> define;
};

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct CommandRegistration {
  explicit CommandRegistration(Command command);
};

// This executable's commands, by name.
const std::vector<Command>& registeredCommands();

// Parses the command line against this executable's commands and runs the
// chosen one: --help (for the program and for each command), --version, `--`
// to end options, unknown options and commands exit 2 with a line on stderr.
// `moreCommands` lists (name, summary) of commands another executable runs,
// for the program's --help only.
int runCommandLine(int argc, char** argv,
                   const std::vector<std::pair<std::string, std::string>>& moreCommands = {});

// Prints "woofsy-cli NAME: WHY" and a hint to --help on stderr; returns kExitUsage.
// For mistakes the parser cannot see (a breed that does not exist is not one).
int usageError(std::string_view command, std::string_view why);

// Prints "woofsy-cli NAME: WHY" on stderr; returns kExitFailure.
int failure(std::string_view command, std::string_view why);

// "true"/"false" in any case (also yes/no, on/off, 1/0); none for anything else.
std::optional<bool> parseBoolean(std::string_view text);

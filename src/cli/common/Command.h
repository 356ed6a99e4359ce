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

// What runCommandLine needs to know besides this executable's commands.
struct CommandLine {
  // (name, summary) of the commands another executable runs, for the
  // program's --help only.
  std::vector<std::pair<std::string, std::string>> moreCommands;
  // Called once the arguments are parsed, before the command runs, with
  // whether --verbose was given.
  std::function<void(bool verbose)> beforeRun;
};

// Parses the command line against this executable's commands and runs the
// chosen one: --help (for the program and for each command), --version, `--`
// to end options, --verbose for every command (the app's console lines on
// stderr, which are hidden otherwise), and every mistake the parser sees
// told in one line on stderr with exit status 2.
int runCommandLine(int argc, char** argv, const CommandLine& line = {});

// The checks options use. Unlike CLI11's own they add nothing to the help
// line ("--jobs N:UINT in [1 - 64]"): the type name says N or a|b|c and the
// description the range, alike in every command.
template <typename T>
CLI::Validator inRange(T low, T high) {
  CLI::Validator check = CLI::Range(low, high);
  check.description("");
  return check;
}
// An option that takes one of `words`, shown as --NAME a|b|c (which the
// shell completion offers as its values).
CLI::Option* addChoice(CLI::App& app, const std::string& name, std::string& value,
                       const std::vector<std::string>& words, const std::string& description);

// Prints "woofsy-cli NAME: WHY (woofsy-cli NAME --help)", one line on
// stderr; returns kExitUsage. For mistakes the parser cannot see (a breed
// that does not exist is not one).
int usageError(std::string_view command, std::string_view why);

// Prints "woofsy-cli NAME: WHY" on stderr; returns kExitFailure.
int failure(std::string_view command, std::string_view why);

// "true"/"false" in any case (also yes/no, on/off, 1/0); none for anything else.
std::optional<bool> parseBoolean(std::string_view text);

/*
 * Runs a command through ChildProcess with its output sent to files. runCli() puts the program in
 * front of the arguments and hands over to runProgram(), which waits for the end, reads both files
 * into a CliRun and deletes them. startCli() builds the same child options but returns at once
 * with the child, and its output files belong to the caller.
 */
#include "CliRunner.h"

#include <unistd.h>

#include <atomic>
#include <sstream>

namespace fs = std::filesystem;

std::string cliProgram() { return WOOFSY_CLI; }

std::vector<std::string> CliRun::lines() const {
  std::vector<std::string> list;
  std::istringstream text(out);
  // Blank lines are kept, yet the newline at the very end adds no empty entry.
  for (std::string line; std::getline(text, line);) list.push_back(line);
  return list;
}

std::string CliRun::describe() const {
  std::string text;
  for (const auto& argument : arguments) text += (text.empty() ? "'" : " '") + argument + "'";
  return text + ": " + ending.describe() + (err.empty() ? "" : "; stderr:\n" + err);
}

namespace {
std::vector<std::string> cliCommand(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {cliProgram()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

ChildProcess::Options childOptions(const std::vector<std::string>& command, const fs::path& out, const fs::path& err,
                                   const CliOptions& options) {
  ChildProcess::Options child;
  child.arguments = command;
  child.environment = options.environment;
  child.standardInput = options.standardInput;
  child.standardOutput = out;
  child.standardError = err;
  return child;
}
}  // namespace

std::optional<ChildProcess> startCli(const std::vector<std::string>& arguments, const fs::path& out,
                                     const fs::path& err, const CliOptions& options) {
  // options.timeoutSeconds is not passed on, so how long the child runs is up to the caller.
  return ChildProcess::start(childOptions(cliCommand(arguments), out, err, options));
}

CliRun runCli(const std::vector<std::string>& arguments, const CliOptions& options) {
  return runProgram(cliCommand(arguments), options);
}

CliRun runProgram(const std::vector<std::string>& command, const CliOptions& options) {
  static std::atomic<int> counter{0};
  // The pid keeps test processes apart, and the counter keeps apart the runs within one process.
  fs::path base = fs::temp_directory_path() /
                  ("woofsy-cli-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::path out = base.string() + ".out";
  fs::path err = base.string() + ".err";
  // The child opens these files for appending, so leftovers under the same name would be read as
  // this run's output.
  fs::remove(out);
  fs::remove(err);
  CliRun run;
  run.arguments = command;
  run.ending = ChildProcess::run(childOptions(command, out, err, options), options.timeoutSeconds);
  run.status = run.ending.exited ? run.ending.status : -1;
  run.out = readWholeFile(out);
  run.err = readWholeFile(err);
  fs::remove(out);
  fs::remove(err);
  return run;
}

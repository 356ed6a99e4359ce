#include "CliRunner.h"

#include <unistd.h>

#include <atomic>
#include <sstream>

namespace fs = std::filesystem;

std::string cliProgram() { return WOOFSY_CLI; }

std::vector<std::string> CliRun::lines() const {
  std::vector<std::string> list;
  std::istringstream text(out);
  for (std::string line; std::getline(text, line);) list.push_back(line);
  return list;
}

std::string CliRun::describe() const {
  std::string text = "woofsy-cli";
  for (const auto& argument : arguments) text += " '" + argument + "'";
  return text + ": " + ending.describe() + (err.empty() ? "" : "; stderr:\n" + err);
}

namespace {
ChildProcess::Options childOptions(const std::vector<std::string>& arguments, const fs::path& out,
                                   const fs::path& err, const CliOptions& options) {
  ChildProcess::Options child;
  child.arguments = {cliProgram()};
  child.arguments.insert(child.arguments.end(), arguments.begin(), arguments.end());
  child.environment = options.environment;
  child.standardInput = options.standardInput;
  child.standardOutput = out;
  child.standardError = err;
  return child;
}
}  // namespace

std::optional<ChildProcess> startCli(const std::vector<std::string>& arguments, const fs::path& out,
                                     const fs::path& err, const CliOptions& options) {
  return ChildProcess::start(childOptions(arguments, out, err, options));
}

CliRun runCli(const std::vector<std::string>& arguments, const CliOptions& options) {
  static std::atomic<int> counter{0};
  fs::path base = fs::temp_directory_path() /
                  ("woofsy-cli-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::path out = base.string() + ".out";
  fs::path err = base.string() + ".err";
  fs::remove(out);
  fs::remove(err);
  CliRun run;
  run.arguments = arguments;
  run.ending = ChildProcess::run(childOptions(arguments, out, err, options), options.timeoutSeconds);
  run.status = run.ending.exited ? run.ending.status : -1;
  run.out = readWholeFile(out);
  run.err = readWholeFile(err);
  fs::remove(out);
  fs::remove(err);
  return run;
}

#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs woofsy-cli with `arguments` (already shell-quoted by the test) and
// returns its exit status, standard output and standard error. `environment`
// (e.g. "NAME=value") is set for that run only.
struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `command` through the shell, `input` (when given) on its standard
// input; `err` holds its standard error.
inline CliResult runShell(const std::string& command, const std::string& input = {}) {
  CliResult result;
  const auto stem = std::filesystem::temp_directory_path() / ("woofsy-cli-" + std::to_string(getpid()));
  const auto errFile = stem.string() + ".err";
  const auto inFile = stem.string() + ".in";
  std::ofstream(inFile, std::ios::binary) << input;
  std::string full = "(" + command + ") <'" + inFile + "' 2>'" + errFile + "'";
  FILE* pipe = popen(full.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  std::stringstream err;
  err << in.rdbuf();
  result.err = err.str();
  std::filesystem::remove(errFile);
  std::filesystem::remove(inFile);
  return result;
}

inline CliResult runCli(const std::string& arguments, const std::string& environment = "") {
  return runShell(environment + (environment.empty() ? "" : " ") + std::string(WOOFSY_CLI) + " " + arguments);
}

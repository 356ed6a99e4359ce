#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

// Runs woofsy-cli with `arguments` (already shell-quoted by the test) and
// returns its exit status and standard output. `environment` (e.g.
// "NAME=value") is set for that run only.
struct CliResult {
  int status = -1;
  std::string out;
};

inline CliResult runCli(const std::string& arguments, const std::string& environment = "") {
  CliResult result;
  std::string command = environment + (environment.empty() ? "" : " ") + std::string(WOOFSY_CLI) + " " + arguments +
                        " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

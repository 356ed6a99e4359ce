#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Another program run by a test: started with an argument vector (never a
// shell, so no quoting), an environment of the test's own plus overrides,
// and its output kept in files the test reads when it fails. The process is
// killed when the object goes, so a failing test leaves nothing behind.
class ChildProcess {
 public:
  struct Options {
    std::vector<std::string> arguments;  // arguments[0] is the program, looked up in PATH
    // Added to, or replacing, the test's own environment; an empty value unsets.
    std::map<std::string, std::string> environment;
    std::optional<std::filesystem::path> standardInput;   // else /dev/null
    std::optional<std::filesystem::path> standardOutput;  // else /dev/null
    std::optional<std::filesystem::path> standardError;   // else /dev/null
    // Extra descriptor the child gets as number 3 (e.g. a pipe's write end).
    int descriptor3 = -1;
  };

  // How it ended: an exit status, or the signal that ended it.
  struct Ending {
    bool exited = false;
    int status = -1;
    int signal = 0;
    bool succeeded() const { return exited && status == 0; }
    std::string describe() const;
  };

  // None when the program cannot be started at all.
  static std::optional<ChildProcess> start(const Options& options);

  // Runs to the end (at most `timeoutSeconds`, then killed) and says how it ended.
  static Ending run(const Options& options, double timeoutSeconds = 60);

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ~ChildProcess();

  pid_t pid() const { return pid_; }
  bool running();
  // Waits for the end; none when it has not ended within the time.
  std::optional<Ending> wait(double timeoutSeconds);
  // SIGTERM, then SIGKILL if it has not ended within `graceSeconds`.
  Ending stop(double graceSeconds = 5);

 private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  std::optional<Ending> poll(bool block);

  pid_t pid_ = -1;
  std::optional<Ending> ending_;
};

// Everything in `file`, or the empty text.
std::string readWholeFile(const std::filesystem::path& file);

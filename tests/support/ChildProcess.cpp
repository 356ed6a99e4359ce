/*
 * Starts a program with posix_spawnp, waits for it by polling and stops it by signalling its
 * process group. poll() is the one place that reaps the child: it stores the ending in ending_,
 * and running(), wait() and stop() go through it. An object owns a live child while pid_ is
 * positive and ending_ is empty, and in that state destruction or move assignment stops the child
 * first.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& overrides) {
  std::map<std::string, std::string> all;
  for (char** entry = environ; *entry; ++entry) {
    std::string text(*entry);
    // Splits at the first equals sign, so A=b=c is name A with value b=c; an entry without one is
    // dropped.
    auto equals = text.find('=');
    if (equals != std::string::npos) all[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : overrides) {
    if (value.empty()) {
      all.erase(name);
    } else {
      all[name] = value;
    }
  }
  std::vector<std::string> list;
  for (const auto& [name, value] : all) list.push_back(name + "=" + value);
  return list;
}

// The pointers lead into texts, which must outlive the list and stay unchanged. The null entry
// marks the end, as argv and envp require.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> list;
  for (auto& text : texts) list.push_back(text.data());
  list.push_back(nullptr);
  return list;
}

}  // namespace

std::string ChildProcess::Ending::describe() const {
  if (exited) return "exit status " + std::to_string(status);
  if (signal) return std::string("killed by signal ") + strsignal(signal);
  return "still running";
}

std::optional<ChildProcess> ChildProcess::start(const Options& options) {
  if (options.arguments.empty()) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string in = options.standardInput ? options.standardInput->string() : "/dev/null";
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
  std::string out = options.standardOutput ? options.standardOutput->string() : "/dev/null";
  std::string err = options.standardError ? options.standardError->string() : "/dev/null";
  // Append mode does not empty an existing file, so old content stays in front; it also lets both
  // streams share one file without overwriting each other.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (options.descriptor3 >= 0) posix_spawn_file_actions_adddup2(&actions, options.descriptor3, 3);

  // Its own process group, so stopping it reaches what it starts in turn.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 means a new group numbered like the child's pid, which is what lets stop() signal
  // -pid_.
  posix_spawnattr_setpgroup(&attributes, 0);

  std::vector<std::string> arguments = options.arguments;
  std::vector<std::string> environment = mergedEnvironment(options.environment);
  auto argv = pointers(arguments);
  auto envp = pointers(environment);
  pid_t pid = -1;
  int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed) return std::nullopt;
  return ChildProcess(pid);
}

ChildProcess::Ending ChildProcess::run(const Options& options, double timeoutSeconds) {
  auto child = start(options);
  // A program that could not be started reads as exit status 127, the shell's code for a command
  // not found.
  if (!child) return Ending{true, 127, 0};
  if (auto ending = child->wait(timeoutSeconds)) return *ending;
  return child->stop(1);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_), ending_(other.ending_) {
  // Gives up the pid, so the moved-from object's destructor does not stop the child.
  other.pid_ = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    if (pid_ > 0 && !ending_) stop(2);
    pid_ = other.pid_;
    ending_ = other.ending_;
    other.pid_ = -1;
  }
  return *this;
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !ending_) stop(2);
}

std::optional<ChildProcess::Ending> ChildProcess::poll(bool block) {
  // A reaped pid may be given to another process, so waitpid() is not called again once the ending
  // is stored.
  if (ending_ || pid_ <= 0) return ending_;
  int status = 0;
  pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (done != pid_) return std::nullopt;
  Ending ending;
  if (WIFEXITED(status)) {
    ending.exited = true;
    ending.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    ending.signal = WTERMSIG(status);
  }
  ending_ = ending;
  return ending_;
}

bool ChildProcess::running() { return !poll(false); }

std::optional<ChildProcess::Ending> ChildProcess::wait(double timeoutSeconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (true) {
    // Polls before looking at the clock, so a timeout of 0 still notices a child that has ended.
    if (auto ending = poll(false)) return ending;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

ChildProcess::Ending ChildProcess::stop(double graceSeconds) {
  if (auto ending = poll(false)) return *ending;
  kill(-pid_, SIGTERM);
  if (auto ending = wait(graceSeconds)) return *ending;
  kill(-pid_, SIGKILL);
  // SIGKILL cannot be caught or ignored, so this waits without a time limit and reaps the child.
  return *poll(true);
}

std::string readWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // A missing or empty file inserts nothing, which sets the fail bit of text but leaves str()
  // empty.
  text << in.rdbuf();
  return text.str();
}

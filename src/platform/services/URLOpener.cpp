#include "URLOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <thread>
#include <vector>

#include "DispatchQueue.h"
#include "TextCase.h"

extern char** environ;

namespace {

std::mutex& openerMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<URLOpener>& installedOpener() {
  static std::shared_ptr<URLOpener> opener = std::make_shared<XdgURLOpener>();
  return opener;
}

}  // namespace

std::pair<int, std::string> runDesktopTool(const std::vector<std::string>& argv) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {-1, {}};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string output;
  if (spawned == 0) {
    std::array<char, 512> buffer;
    ssize_t n;
    while ((n = read(pipeEnds[0], buffer.data(), buffer.size())) > 0) output.append(buffer.data(), n);
  }
  close(pipeEnds[0]);
  if (spawned != 0) return {-1, {}};
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return {-1, output};
  return {WEXITSTATUS(status), output};
}

std::shared_ptr<URLOpener> URLOpener::shared() {
  std::lock_guard lock(openerMutex());
  return installedOpener();
}

void URLOpener::install(std::shared_ptr<URLOpener> opener) {
  std::lock_guard lock(openerMutex());
  // A null opener restores the default, so shared() never returns null.
  installedOpener() = opener ? std::move(opener) : std::make_shared<XdgURLOpener>();
}

std::string urlScheme(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = url.substr(0, colon);
  // "mailto:a@b" passes; "1a:b" fails on its leading digit and "a/b:c" on the slash.
  bool valid = std::isalpha(static_cast<unsigned char>(scheme[0])) &&
               std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                 return std::isalnum(c) || c == '+' || c == '-' || c == '.';
               });
  if (!valid) return {};
  return asciiLowercase(scheme);
}

bool XdgURLOpener::canOpenURL(const std::string& url) {
  std::string scheme = urlScheme(url);
  if (scheme.empty()) return false;
  auto [status, handler] = runDesktopTool({"xdg-mime", "query", "default", "x-scheme-handler/" + scheme});
  handler.erase(std::remove_if(handler.begin(), handler.end(), [](unsigned char c) { return std::isspace(c); }),
                handler.end());
  return status == 0 && !handler.empty();
}

void XdgURLOpener::open(const std::string& url, std::function<void(bool)> completion) {
  // xdg-open may wait for the handler; never hold up the main queue for it.
  std::thread([url, completion = std::move(completion)] {
    bool success = !urlScheme(url).empty() && runDesktopTool({"xdg-open", url}).first == 0;
    if (completion) DispatchQueue::main()->async([completion, success] { completion(success); });
  }).detach();
}

// woofsy-cli: the core of Woofsy without a window, for scripts, batch use,
// tests and benchmarks. It shares the app's settings store and resources.
//
// This executable runs the commands that need neither models nor video and
// starts in a few milliseconds. Commands it does not have (identify, scan)
// belong to woofsy-cli-vision, which links OpenCV and the models; it is
// started in this process's place (exec), so signals, exit status and
// standard streams are the command's own.

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Command.h"

namespace fs = std::filesystem;

namespace {

// Installed as libexec/woofsy/woofsy-cli-vision beside bin/; the build tree
// has the same layout.
fs::path visionProgram() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path().parent_path() / "libexec" / "woofsy" / "woofsy-cli-vision";
}

bool isLocalCommand(const std::string& word) {
  for (const auto& command : registeredCommands()) {
    if (command.name == word) return true;
  }
  return false;
}

// (name, summary) of the vision program's commands, for --help.
std::vector<std::pair<std::string, std::string>> visionCommands(const fs::path& program) {
  std::vector<std::pair<std::string, std::string>> list;
  std::string command = "'" + program.string() + "' --list-commands 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return list;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    auto tab = text.find('\t');
    if (tab != std::string::npos) list.emplace_back(text.substr(0, tab), text.substr(tab + 1));
  }
  ::pclose(pipe);
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  // `help COMMAND...` is `COMMAND... --help`, answered by whichever program
  // runs the command.
  std::vector<char*> helpArguments;
  if (argc > 2 && std::strcmp(argv[1], "help") == 0) {
    helpArguments.push_back(argv[0]);
    helpArguments.insert(helpArguments.end(), argv + 2, argv + argc);
    helpArguments.push_back(const_cast<char*>("--help"));
    helpArguments.push_back(nullptr);
    argc = static_cast<int>(helpArguments.size()) - 1;
    argv = helpArguments.data();
  }
  const std::string first = argc > 1 ? argv[1] : "";
  const bool wantsHelp = argc == 1 || first == "-h" || first == "--help" || first == "help";
  if (!wantsHelp && !first.starts_with("-") && !isLocalCommand(first)) {
    fs::path program = visionProgram();
    // The vision program sits one folder deeper; it must use the resources
    // this program would (share/woofsy beside bin/), not guess its own.
    std::error_code error;
    fs::path resources = program.parent_path().parent_path().parent_path() / "share" / "woofsy";
    if (!std::getenv("WOOFSY_RESOURCES_DIR") && fs::is_directory(resources, error)) {
      ::setenv("WOOFSY_RESOURCES_DIR", resources.c_str(), 1);
    }
    // OpenMP's idle threads spin for 300,000 rounds before they sleep, and
    // where other programs keep the cores busy a spinning thread burns the
    // time slice its own team is waiting for (a two-thread forward pass then
    // cost twenty times the CPU of one). 10,000 rounds outlast the waits
    // between the layers of one forward, so on free cores the team is as
    // fast as before; waiting without spinning at all made it no faster than
    // one thread. OpenMP reads this as it loads, hence here.
    if (!std::getenv("GOMP_SPINCOUNT") && !std::getenv("OMP_WAIT_POLICY")) ::setenv("GOMP_SPINCOUNT", "10000", 1);
    ::execv(program.c_str(), argv);
    std::cerr << "woofsy-cli: cannot start " << program.string() << ": " << std::strerror(errno) << "\n";
    return kExitFailure;
  }
  if (first == "help") argv[1] = const_cast<char*>("--help");
  CommandLine line;
  if (wantsHelp) line.moreCommands = visionCommands(visionProgram());
  int status = runCommandLine(argc, argv, line);
  return argc == 1 ? kExitUsage : status;
}

// woofsy-cli: the core of Woofsy without a window, for scripts, batch use,
// tests and benchmarks. It shares the app's settings store and resources.

#include <iostream>
#include <string>
#include <vector>

#include "Command.h"

namespace {

void printHelp() {
  std::cout << "woofsy-cli " WOOFSY_VERSION " - Woofsy without a window\n\n"
            << "usage: woofsy-cli <command> [arguments]\n\ncommands:\n";
  for (const auto& command : registeredCommands()) {
    std::cout << "  " << command.usage << "\n      " << command.summary << "\n";
  }
  std::cout << "\nState lives in $WOOFSY_HOME when set, else in the XDG folders (see the README).\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) {
    printHelp();
    return kExitUsage;
  }
  const std::string& first = arguments.front();
  if (first == "--help" || first == "-h" || first == "help") {
    printHelp();
    return kExitSuccess;
  }
  if (first == "--version") {
    std::cout << "woofsy-cli " WOOFSY_VERSION "\n";
    return kExitSuccess;
  }
  for (const auto& command : registeredCommands()) {
    if (command.name == first) return command.run({arguments.begin() + 1, arguments.end()});
  }
  std::cerr << "woofsy-cli: unknown command \"" << first << "\" (try --help)\n";
  return kExitUsage;
}

// woofsy-cli-vision: the commands of woofsy-cli that need the models or
// video (OpenCV). woofsy-cli starts it in its own place for those commands,
// with the same arguments, so it answers as woofsy-cli.

#include <cstring>
#include <iostream>

#include "Command.h"
#include "OpenCvLog.h"

int main(int argc, char** argv) {
  // woofsy-cli's --help lists these commands with its own.
  if (argc == 2 && std::strcmp(argv[1], "--list-commands") == 0) {
    for (const auto& command : registeredCommands()) std::cout << command.name << "\t" << command.summary << "\n";
    return kExitSuccess;
  }
  CommandLine line;
  line.beforeRun = [](bool verbose) {
    if (!verbose) OpenCvLog::silence();
  };
  return runCommandLine(argc, argv, line);
}

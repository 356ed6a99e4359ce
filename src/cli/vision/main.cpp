// woofsy-cli-vision: the commands of woofsy-cli that need the models or
// video (OpenCV). woofsy-cli starts it in its own place for those commands,
// with the same arguments, so it answers as woofsy-cli.

#include <malloc.h>

#include <cstring>
#include <iostream>

#include "Command.h"
#include "OpenCvLog.h"

int main(int argc, char** argv) {
  // glibc maps every block above 128 KiB afresh and unmaps it when freed,
  // raising that bar only once so large a block has been freed: a photo's
  // decoded pixels and its views' tensors (a few MiB each) then cost fresh
  // pages photo after photo, a tenth of a camera JPEG's time. Below 8 MiB
  // they come from the heap and are used again, and up to 16 MiB free at its
  // top stay there; peak memory is the same.
  ::mallopt(M_MMAP_THRESHOLD, 8 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 16 << 20);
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

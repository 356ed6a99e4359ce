/*
 * Keeps the program's commands in one list sorted by name, filled by registration objects as they
 * are constructed, and prints usage errors.
 */
#include "Command.h"

#include <algorithm>
#include <iostream>

namespace {
std::vector<Command>& commands() {
  // Made on first use, so registrations in other files find it whatever order their static objects
  // are constructed in.
  static std::vector<Command> list;
  return list;
}
}  // namespace

CommandRegistration::CommandRegistration(Command command) {
  auto& list = commands();
  auto at = std::lower_bound(list.begin(), list.end(), command.name,
                             [](const Command& c, const std::string& name) { return c.name < name; });
  list.insert(at, std::move(command));
}

const std::vector<Command>& registeredCommands() { return commands(); }

int usageError(const Command& command, std::string_view why) {
  std::cerr << "woofsy-cli " << command.name << ": " << why << "\nusage: woofsy-cli " << command.usage << "\n";
  return kExitUsage;
}

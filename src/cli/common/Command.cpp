#include "Command.h"

#include "TextCase.h"
#include "Utf8.h"

#include <algorithm>
#include <iostream>
#include <map>

namespace {

std::vector<Command>& commands() {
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

int runCommandLine(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& moreCommands) {
  CLI::App app{"woofsy-cli " WOOFSY_VERSION " - Woofsy without a window", "woofsy-cli"};
  app.set_version_flag("--version", "woofsy-cli " WOOFSY_VERSION);
  app.require_subcommand(1);
  app.footer(
      "Each command has its own --help. State lives in $WOOFSY_HOME when set, else in the XDG folders.\n"
      "Exit status: 0 success, 1 failure, 2 bad usage, 130 interrupted.");
  // Every command in one list, by name; the other executable's are listed
  // for --help only, as it runs them itself.
  std::map<std::string, const Command*> local;
  for (const auto& command : registeredCommands()) local[command.name] = &command;
  std::map<std::string, std::string> all(moreCommands.begin(), moreCommands.end());
  for (const auto& [name, command] : local) all[name] = command->summary;
  std::map<const CLI::App*, Command::Run> runs;
  for (const auto& [name, summary] : all) {
    CLI::App* sub = app.add_subcommand(name, summary);
    if (auto found = local.find(name); found != local.end()) runs[sub] = found->second->define(*sub);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ParseError& error) {
    app.exit(error);
    return kExitUsage;
  }
  for (const auto& [sub, run] : runs) {
    if (sub->parsed()) return run();
  }
  return kExitUsage;
}

int usageError(std::string_view command, std::string_view why) {
  std::cerr << "woofsy-cli " << command << ": " << terminalSafe(why) << "\nRun with --help for more information.\n";
  return kExitUsage;
}

int failure(std::string_view command, std::string_view why) {
  // Messages name files and echo what was typed: nothing in them may act on
  // the terminal.
  std::cerr << "woofsy-cli " << command << ": " << terminalSafe(why) << "\n";
  return kExitFailure;
}

std::optional<bool> parseBoolean(std::string_view text) {
  std::string word = asciiLowercase(text);
  if (word == "true" || word == "yes" || word == "on" || word == "1") return true;
  if (word == "false" || word == "no" || word == "off" || word == "0") return false;
  return std::nullopt;
}

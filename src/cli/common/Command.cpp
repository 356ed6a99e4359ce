#include "Command.h"

#include "Console.h"
#include "TextCase.h"
#include "Utf8.h"

#include <algorithm>
#include <iostream>
#include <map>

namespace {

std::vector<Command>& commands() {
  // A local static is built on first use, so registrations in other files can run in any order
  // during static initialization.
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

namespace {

// "woofsy-cli defaults get": how a (sub)command is named in its lines.
std::string commandName(const CLI::App* app) {
  std::string path;
  for (; app && app->get_parent(); app = app->get_parent()) path = app->get_name() + (path.empty() ? "" : " " + path);
  return path.empty() ? "woofsy-cli" : "woofsy-cli " + path;
}

void usageLine(const std::string& command, std::string_view why) {
  std::cerr << command << ": " << terminalSafe(why) << " (" << command << " --help)\n";
}

// The deepest command the parser had reached.
const CLI::App* reached(const CLI::App& app) {
  const CLI::App* at = &app;
  while (!at->get_subcommands().empty()) at = at->get_subcommands().front();
  return at;
}

// What was wrong, in words that name what was typed: CLI11 says "A
// subcommand is required" for a command that does not exist, and lists
// unexpected words back to front.
std::string problem(const CLI::App& at, const CLI::ParseError& error) {
  std::vector<std::string> left;
  for (const CLI::App* app = &at; app && left.empty(); app = app->get_parent()) left = app->remaining();
  if (!left.empty() && left.front().starts_with('-')) return "unknown option " + terminalQuoted(left.front());
  auto commands = at.get_subcommands([](const CLI::App*) { return true; });
  if (!commands.empty() && at.get_subcommands().empty()) {
    std::string names;
    for (std::size_t i = 0; i < commands.size(); ++i) {
      names += (i == 0 ? "" : i + 1 == commands.size() ? " or " : ", ") + commands[i]->get_name();
    }
    // The program's own list is long and, in the vision program, partial:
    // its --help has it all.
    const std::string which = at.get_parent() ? ": " + names : "";
    if (left.empty()) return "a command is required" + which;
    return "no command " + terminalQuoted(left.front()) + which;
  }
  if (!left.empty()) {
    std::string words;
    for (const auto& word : left) words += " " + terminalQuoted(word);
    return (left.size() == 1 ? "unexpected argument" : "unexpected arguments") + words;
  }
  return error.what();
}

// What every command and subcommand has alike: --verbose, and positionals
// shown by their names alone ("BREED", not "BREED TEXT").
void finish(CLI::App& app, bool& verbose) {
  app.add_flag("--verbose", verbose, "also the app's own console lines and the libraries' messages, on stderr");
  for (CLI::Option* option : app.get_options()) {
    if (option->get_positional()) option->type_name("");
  }
  for (CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) finish(*sub, verbose);
}

}  // namespace

CLI::Option* addChoice(CLI::App& app, const std::string& name, std::string& value,
                       const std::vector<std::string>& words, const std::string& description) {
  std::string shown;
  for (const auto& word : words) shown += (shown.empty() ? "" : "|") + word;
  CLI::Validator check = CLI::IsMember(words);
  check.description("");
  return app.add_option(name, value, description)->check(check)->type_name(shown);
}

int runCommandLine(int argc, char** argv, const CommandLine& line) {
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
  std::map<std::string, std::string> all(line.moreCommands.begin(), line.moreCommands.end());
  for (const auto& [name, command] : local) all[name] = command->summary;
  std::map<const CLI::App*, Command::Run> runs;
  bool verbose = false;
  for (const auto& [name, summary] : all) {
    CLI::App* sub = app.add_subcommand(name, summary);
    auto found = local.find(name);
    if (found == local.end()) continue;
    runs[sub] = found->second->define(*sub);
    finish(*sub, verbose);
  }
  // A word that names no command is told as such, even with --help after it
  // (which CLI11 would answer with the program's help).
  if (argc > 1 && argv[1][0] != '-' && !all.count(argv[1])) {
    usageLine("woofsy-cli", "no command " + terminalQuoted(argv[1]));
    return kExitUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ParseError& error) {
    const CLI::App* at = reached(app);
    usageLine(commandName(at), problem(*at, error));
    return kExitUsage;
  }
  for (const auto& [sub, run] : runs) {
    if (!sub->parsed()) continue;
    // stdout carries only what a command answers; the app's console lines
    // are its own and show only when asked for, problems always.
    Console::useStandardError(true);
    Console::showPrintedLines(verbose);
    if (line.beforeRun) line.beforeRun(verbose);
    return run();
  }
  return kExitUsage;
}

int usageError(std::string_view command, std::string_view why) {
  usageLine("woofsy-cli " + std::string(command), why);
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

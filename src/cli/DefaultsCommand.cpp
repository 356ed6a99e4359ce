// woofsy-cli defaults: the app's settings store, from the shell.

#include <charconv>
#include <iostream>

#include "Command.h"
#include "Console.h"
#include "UserDefaults.h"
#include "UserSettings.h"

namespace {

// "true"/"false" are Booleans, whole numbers integers, other numbers doubles,
// everything else text: the kinds the app itself writes.
DefaultsValue parseValue(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  std::int64_t integer{};
  auto [intEnd, intError] = std::from_chars(text.data(), text.data() + text.size(), integer);
  if (intError == std::errc() && intEnd == text.data() + text.size() && !text.empty()) return integer;
  double number{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return number;
  return text;
}

int run(const std::vector<std::string>& args);

const Command kCommand{
    "defaults",
    "defaults list | get KEY | set KEY VALUE | delete KEY",
    "read and change the settings store the app uses (VALUE: true, false, a number or text)",
    run,
};
const CommandRegistration registration(kCommand);

int run(const std::vector<std::string>& args) {
  if (args.empty()) return usageError(kCommand, "missing action");
  const std::string& action = args[0];
  // The store's own console lines (cannot be written, moved aside) are
  // diagnostics: stdout carries only the values asked for.
  Console::useStandardError(true);
  // Through the app's settings, so "get" answers with the app's defaults
  // (usage data is on until switched off) for keys never written.
  auto store = UserSettings::shared().userDefaults;
  if (action == "list" && args.size() == 1) {
    for (const auto& [key, value] : store->persistedValues()) std::cout << key << " = " << describe(value) << "\n";
    return kExitSuccess;
  }
  if (action == "get" && args.size() == 2) {
    auto value = store->object(args[1]);
    if (!value) {
      std::cerr << "woofsy-cli defaults: no value for " << args[1] << "\n";
      return kExitFailure;
    }
    std::cout << describe(*value) << "\n";
    return kExitSuccess;
  }
  if (action == "set" && args.size() == 3) {
    // The store has said why on stderr when nothing was written.
    return store->write(parseValue(args[2]), args[1]) ? kExitSuccess : kExitFailure;
  }
  if (action == "delete" && args.size() == 2) {
    return store->remove(args[1]) ? kExitSuccess : kExitFailure;
  }
  return usageError(kCommand, "unknown action or wrong number of arguments");
}

}  // namespace

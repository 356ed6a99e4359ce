// woofsy-cli history: the scans the app kept on this machine, their
// corrections, deleting them and exporting them.

#include <charconv>
#include <iostream>
#include <nlohmann/json.hpp>

#include "Command.h"
#include "Console.h"
#include "HistoryExport.h"
#include "ScanHistory.h"

namespace {

// Declared ahead because kCommand stores the address of run(), while run() and its helpers pass
// kCommand to usageError.
int run(const std::vector<std::string>& args);

const Command kCommand{
    "history",
    "history [--json] [--search TEXT] | history delete ID | history clear | history export --format csv|html",
    "the scans the app kept, newest first (search by breed name); delete one, clear all, or export them",
    run,
};
// Has to stay below kCommand: statics in one source file are built in the order they are written,
// and the registration takes its Command by value from a finished kCommand.
const CommandRegistration registration(kCommand);

// Turns a fraction into a percentage with one decimal, so 0.8734 becomes "87.3%". to_chars ignores
// the locale, so the separator stays a point. A number too long for the buffer gives "?".
std::string percent(double confidence) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, confidence * 100, std::chars_format::fixed, 1);
  return error == std::errc() ? std::string(buffer, end) + "%" : "?";
}

// Writes the same keys for each entry and uses null where there is nothing to tell, so a reader of
// the JSON need not test for missing keys: file is null for a scan that is not a photo, correction
// is null when none was made.
nlohmann::json entryJson(const HistoryEntry& entry, const BreedNames& names) {
  nlohmann::json breeds = nlohmann::json::array();
  for (const auto& breed : entry.breeds) {
    breeds.push_back({{"identifier", breed.identifier},
                      {"name", names.displayName(breed.identifier)},
                      {"confidence", breed.confidence}});
  }
  nlohmann::json correction = nullptr;
  // A correction can lack an identifier; it then has a null identifier but still gets a name. Both
  // branches of the conditional are wrapped as json because they need a common type.
  if (entry.correction) {
    correction = {{"identifier", entry.correction->identifier ? nlohmann::json(*entry.correction->identifier)
                                                              : nlohmann::json(nullptr)},
                  {"name", ScanHistory::correctionName(*entry.correction, names)}};
  }
  return {{"id", entry.id},
          {"time", isoTime(entry.time)},
          {"source", entry.source.kindName()},
          {"file", entry.source.kind == ScanSource::Kind::photo ? nlohmann::json(entry.source.fileName)
                                                                : nlohmann::json(nullptr)},
          {"verdict", entry.mixed ? "mixed" : "single"},
          {"name", ScanHistory::listedName(entry, names)},
          {"breeds", breeds},
          {"correction", correction}};
}

std::string entryLine(const HistoryEntry& entry, const BreedNames& names) {
  std::string line = std::to_string(entry.id) + "  " + isoTime(entry.time) + "  ";
  if (entry.mixed) {
    line += "Mixed Breed:";
    for (const auto& breed : entry.breeds) {
      // The first breed is recognised by its address, which works only while the loop binds by
      // reference; with a copy, each breed would get a comma. Two breeds read "Mixed Breed: A
      // 48.0%, B 31.5%".
      line += (&breed == &entry.breeds.front() ? " " : ", ") + names.displayName(breed.identifier) + " " +
              percent(breed.confidence);
    }
  } else if (auto top = entry.topBreed()) {
    line += names.displayName(top->identifier) + " " + percent(top->confidence);
  }
  line += entry.source.kind == ScanSource::Kind::photo ? "  photo " + entry.source.fileName : "  camera";
  if (entry.correction) line += "  corrected: " + ScanHistory::correctionName(*entry.correction, names);
  return line;
}

// Returns the exit status as well as printing, so a caller can report and leave in one statement.
int failed(const Error& error) {
  std::cerr << "woofsy-cli history: " << error.message << "\n";
  return kExitFailure;
}

int list(const std::vector<std::string>& args) {
  bool json = false;
  std::string search;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      json = true;
    } else if (args[i] == "--search" && i + 1 < args.size()) {
      // Taking the value here moves past it, so "--search --json" searches for the text "--json".
      // A --search at the end has no value and is reported as an unknown argument. When the option
      // is repeated, the last text counts.
      search = args[++i];
    } else {
      return usageError(kCommand, "unknown argument " + args[i]);
    }
  }
  auto entries = ScanHistory::store()->entries();
  if (!entries) return failed(entries.error());
  BreedNames names;
  nlohmann::json list = nlohmann::json::array();
  for (const auto& entry : *entries) {
    if (!ScanHistory::matches(entry, search, names)) continue;
    if (json) {
      list.push_back(entryJson(entry, names));
    } else {
      std::cout << entryLine(entry, names) << "\n";
    }
  }
  // Text lines go out as they are made, but JSON waits for the whole array, so a search without
  // matches still prints a valid "[]".
  if (json) std::cout << list.dump(2) << "\n";
  return kExitSuccess;
}

int remove(const std::vector<std::string>& args) {
  if (args.size() != 1) return usageError(kCommand, "delete takes one ID");
  std::int64_t id = 0;
  const std::string& text = args[0];
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The number must fill the whole argument and be positive: "12x" stops at the x, an empty text
  // does not parse, and "0" and "-3" fail the last test. All of them are usage errors, and the
  // store is not touched.
  if (error != std::errc() || end != text.data() + text.size() || id <= 0) {
    return usageError(kCommand, "not an ID: " + text);
  }
  auto removed = ScanHistory::store()->remove(id);
  if (!removed) return failed(removed.error());
  // Two layers of result: the outer one says whether the store could do the work, the inner one
  // whether a scan with that ID existed.
  if (!*removed) {
    std::cerr << "woofsy-cli history: no scan with ID " << id << "\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

int exportHistory(const std::vector<std::string>& args) {
  std::optional<HistoryExport::Format> format;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--format" && i + 1 < args.size()) {
      format = HistoryExport::formatNamed(args[++i]);
      if (!format) return usageError(kCommand, "the format is csv or html");
    } else {
      return usageError(kCommand, "unknown argument " + args[i]);
    }
  }
  if (!format) return usageError(kCommand, "export needs --format csv|html");
  auto written = HistoryExport::write(*ScanHistory::store(), *format, std::cout, BreedNames());
  // Flushed before the outcome is looked at, so exported text leaves the buffer ahead of an error
  // line on stderr.
  std::cout.flush();
  if (!written) return failed(written.error());
  return kExitSuccess;
}

int run(const std::vector<std::string>& args) {
  // stdout carries only the history; console lines (a store moved aside,
  // a breed missing from the table) go aside.
  Console::useStandardError(true);
  // An action counts only as the first argument. In "history --json delete 5" the call goes to
  // list(), which rejects "delete" as unknown, so nothing is deleted.
  if (!args.empty() && args[0] == "delete") return remove({args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "export") return exportHistory({args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "clear") {
    // Extra words stop the command before the store is emptied, so "clear 5" does not wipe
    // everything when one scan was meant.
    if (args.size() != 1) return usageError(kCommand, "clear takes no arguments");
    auto cleared = ScanHistory::store()->removeAll();
    return cleared ? kExitSuccess : failed(cleared.error());
  }
  return list(args);
}

}  // namespace

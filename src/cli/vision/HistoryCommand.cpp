// woofsy-cli history: the scans the app kept on this machine, their
// corrections, deleting them and exporting them.

#include <charconv>
#include <iostream>
#include <memory>

#include "CliOutput.h"
#include "Command.h"
#include "HistoryExport.h"
#include "ScanHistory.h"

namespace {

// Filled by the parser and read when the chosen action runs. The ID stays text here, so remove()
// does its own check of it.
struct Options {
  bool json = false;
  std::string search;
  std::string id;
  std::string format;
};

// One scan as a JSON object. The keys are the same for every scan: a value that does not apply,
// such as the file of a camera scan, is null rather than left out.
Json entryJson(const HistoryEntry& entry, const BreedNames& names) {
  // Starts as an array, so a scan without breeds gives [] and not null.
  Json breeds = Json::array();
  for (const auto& breed : entry.breeds) {
    breeds.push_back({{"identifier", breed.identifier},
                      {"name", names.displayName(breed.identifier)},
                      {"confidence", breed.confidence}});
  }
  Json correction = nullptr;
  if (entry.correction) {
    // A correction may carry no identifier; then only its name says what was meant.
    correction = {{"identifier", entry.correction->identifier ? Json(*entry.correction->identifier)
                                                              : Json(nullptr)},
                  {"name", ScanHistory::correctionName(*entry.correction, names)}};
  }
  return {{"id", entry.id},
          {"time", isoTime(entry.time)},
          {"source", entry.source.kindName()},
          {"file", entry.source.kind == ScanSource::Kind::photo ? Json(entry.source.file) : Json(nullptr)},
          {"verdict", entry.mixed ? "mixed" : "single"},
          {"name", ScanHistory::listedName(entry, names)},
          {"breeds", breeds},
          {"correction", correction}};
}

// Builds the line for one scan, its parts two spaces apart: ID, time, breeds with confidences,
// source and, when there is one, the correction.
std::string entryLine(const HistoryEntry& entry, const BreedNames& names) {
  // People read the time on their own clock; --json keeps it in UTC.
  std::string line = std::to_string(entry.id) + "  " + localTime(entry.time) + "  ";
  if (entry.mixed) {
    line += "Mixed Breed:";
    for (const auto& breed : entry.breeds) {
      // Comparing addresses finds the first breed, which follows the colon after a space; later
      // ones follow a comma, as in "Mixed Breed: A 60.0%, B 40.0%".
      line += (&breed == &entry.breeds.front() ? " " : ", ") + names.displayName(breed.identifier) + " " +
              percentText(breed.confidence);
    }
  } else if (auto top = entry.topBreed()) {
    line += names.displayName(top->identifier) + " " + percentText(top->confidence);
  }
  // A file name and a typed correction are the user's text: quoted where
  // they hold what a terminal would act on (an escape, a line end).
  line += entry.source.kind == ScanSource::Kind::photo ? "  photo " + terminalQuoted(entry.source.file) : "  camera";
  if (entry.correction) line += "  corrected: " + terminalQuoted(ScanHistory::correctionName(*entry.correction, names));
  return line;
}

// Store errors end with exit status 1, unlike the usage mistakes below, which end with 2.
int failed(const Error& error) { return failure("history", error.message); }

// Prints entries in the order the store returns them. A history that cannot be read fails before
// anything is printed; a search without a match prints nothing and still succeeds.
int list(const Options& options) {
  auto entries = ScanHistory::store()->entries();
  if (!entries) return failed(entries.error());
  BreedNames names;
  for (const auto& entry : *entries) {
    if (!ScanHistory::matches(entry, options.search, names)) continue;
    std::cout << (options.json ? jsonText(entryJson(entry, names)) : entryLine(entry, names)) << "\n";
  }
  return kExitSuccess;
}

int remove(const Options& options) {
  std::int64_t id = 0;
  const std::string& text = options.id;
  // from_chars stops at the first character that does not fit a number, so "12x" parses as 12 but
  // leaves end short of the text and is refused. Empty text and numbers beyond 64 bits set error,
  // and 0 or -3 fail the last test.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size() || id <= 0) {
    return usageError("history", "not an ID: " + text);
  }
  auto removed = ScanHistory::store()->remove(id);
  if (!removed) return failed(removed.error());
  // The store worked but held nothing under this ID: a failure (1), not a usage mistake (2).
  if (!*removed) return failure("history", "no scan with ID " + text);
  return kExitSuccess;
}

int exportHistory(const Options& options) {
  auto format = HistoryExport::formatNamed(options.format);
  if (!format) return usageError("history", "the format is csv or html");
  auto written = HistoryExport::write(*ScanHistory::store(), *format, std::cout, BreedNames());
  std::cout.flush();
  if (!written) return failed(written.error());
  return kExitSuccess;
}

const CommandRegistration registration({
    "history",
    "the scans the app kept, newest first (search by breed name); delete one, clear all, or export them",
    [](CLI::App& app) -> Command::Run {
      // Shared with the returned lambda, because the parser fills it after this function has
      // returned.
      auto options = std::make_shared<Options>();
      // At most one subcommand; with none, the action is the list.
      app.require_subcommand(0, 1);
      app.add_flag("--json", options->json, "one JSON object per scan");
      app.add_option("--search", options->search, "only scans showing a breed name that contains TEXT (any case)");
      auto* deleteCommand = app.add_subcommand("delete", "forget one kept scan");
      deleteCommand->add_option("ID", options->id, "as the list shows it")->required();
      app.add_subcommand("clear", "forget every kept scan");
      auto* exportCommand = app.add_subcommand("export", "the whole history on standard output");
      addChoice(*exportCommand, "--format", options->format, {"csv", "html"},
                "csv (one RFC 4180 row per scan) or html (one page, thumbnails inlined)")
          ->required();
      // app is held by reference: runCommandLine() owns it and keeps it alive until the command
      // has run.
      return [&app, options] {
        auto chosen = app.get_subcommands();
        const std::string action = chosen.empty() ? "list" : chosen.front()->get_name();
        if (action == "delete") return remove(*options);
        if (action == "export") return exportHistory(*options);
        if (action == "clear") {
          auto cleared = ScanHistory::store()->removeAll();
          return cleared ? kExitSuccess : failed(cleared.error());
        }
        return list(*options);
      };
    },
});

}  // namespace

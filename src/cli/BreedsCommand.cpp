// woofsy-cli breeds: every breed of the breed table with its origin and size
// group, as the app's breed browser lists them.

#include <algorithm>
#include <iostream>
#include <memory>

#include "BreedCatalog.h"
#include "Bundle.h"
#include "CliOutput.h"
#include "Command.h"

namespace {

// Loads the whole table first, then prints one line per breed, either as JSON or as padded
// columns.
int run(bool json) {
  // Checked apart from the empty list below, so that a missing file is reported with the folder
  // searched and a file that yields no breeds gets its own message.
  if (!Bundle::main().url("BreedInfos", "plist")) {
    return failure("breeds", "no breed table (BreedInfos.plist) in " + Bundle::main().resourcePath().string());
  }
  auto breeds = BreedCatalog::all(PupkinRepository());
  if (breeds.empty()) return failure("breeds", "the breed table cannot be read");
  // The widths need a pass of their own, because the padding of the first row depends on the
  // longest entry of all rows.
  std::size_t labelWidth = 0, nameWidth = 0;
  for (const auto& breed : breeds) {
    // With a longest label of 20 bytes, a 6-byte label is followed by 20 + 2 - 6 = 16 spaces. As
    // the maximum covers every row, the unsigned subtraction cannot wrap and at least two spaces
    // remain.
    labelWidth = std::max(labelWidth, breed.identifier.size());
    nameWidth = std::max(nameWidth, breed.name().size());
  }
  for (const auto& breed : breeds) {
    if (json) {
      // A breed without a size group gets null for "size", so the key is present on every line.
      std::cout << jsonText(Json{{"identifier", breed.identifier},
                                 {"name", breed.name()},
                                 {"origin", breed.details.origin},
                                 {"countries", breed.countries},
                                 {"size", breed.size ? Json(sizeGroupName(*breed.size)) : Json(nullptr)},
                                 {"height", breed.details.height},
                                 {"weight", breed.details.weight},
                                 {"lifeSpan", breed.details.lifeSpan},
                                 {"litterSize", breed.details.litterSize}})
                << "\n";
    } else {
      // Byte widths: a name with accents only shifts its own line's summary.
      std::cout << breed.identifier << std::string(labelWidth + 2 - breed.identifier.size(), ' ') << breed.name()
                << std::string(nameWidth + 2 - breed.name().size(), ' ') << breed.summaryLine() << "\n";
    }
  }
  return kExitSuccess;
}

const CommandRegistration registration({
    "breeds",
    "every breed Woofsy knows: its label, name, origin and size group",
    [](CLI::App& app) -> Command::Run {
      auto json = std::make_shared<bool>(false);
      app.add_flag("--json", *json, "one JSON object per breed");
      return [json] { return run(*json); };
    },
});

}  // namespace

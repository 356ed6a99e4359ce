// Breed-table lookups: from the kept table, and when the file has changed
// and must be parsed again (the cost of every lookup without keeping it).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "Console.h"
#include "PupkinRepository.h"

namespace fs = std::filesystem;

namespace {

// A table shaped like the shipped one: 118 breeds, eight texts each,
// descriptions of about a thousand characters.
fs::path writeTable(int variant) {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "woofsy-bench-XXXXXX").string();
    return fs::path(mkdtemp(pattern.data()));
  }();
  std::ofstream out(folder / "BreedInfos.plist", std::ios::trunc);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  const std::string longText(1000, 'x');
  for (int breed = 0; breed < 118; ++breed) {
    out << "<key>breed_" << breed << "</key><dict>";
    for (const auto& key : PupkinDetails::kCodingKeys) {
      out << "<key>" << key << "</key><string>" << (key == "Description" ? longText : "text") << variant
          << "</string>";
    }
    out << "</dict>\n";
  }
  out << "</dict>\n</plist>\n";
  return folder;
}

void lookupKeptTable(benchmark::State& state) {
  PupkinRepository repository{Bundle(writeTable(0))};
  for (auto _ : state) benchmark::DoNotOptimize(repository.details("breed_57"));
}
BENCHMARK(lookupKeptTable);

void lookupChangedTable(benchmark::State& state) {
  int variant = 0;
  PupkinRepository repository{Bundle(writeTable(variant))};
  for (auto _ : state) {
    state.PauseTiming();
    writeTable(++variant % 2 == 0 ? 10 : 1);  // a different size, so the change is seen
    state.ResumeTiming();
    benchmark::DoNotOptimize(repository.details("breed_57"));
  }
}
BENCHMARK(lookupChangedTable);

}  // namespace

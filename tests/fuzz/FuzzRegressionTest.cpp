#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzTargets.h"

namespace fs = std::filesystem;

namespace {

using Target = int (*)(const std::uint8_t*, std::size_t);

struct NamedTarget {
  const char* folder;  // under fuzz/regressions, as the fuzzer's name without "fuzz_"
  Target target;
};

const NamedTarget kTargets[] = {
    {"image_header", fuzzImageHeader},   {"image_decode", fuzzImageDecode},
    {"breed_table", fuzzBreedTable},     {"model_tables", fuzzModelTables},
    {"language_model_answer", fuzzLanguageModelAnswer}, {"settings_values", fuzzSettingsValues},
    {"resume_report", fuzzResumeReport}, {"xmp_sidecar", fuzzXmpSidecar},
};

}  // namespace

// A fault comes back as a crash, an abort or a sanitizer report of this
// process; passing means every saved input ran through.
TEST(FuzzRegressions, EverySavedInputRunsThroughItsTargetWithoutAFault) {
  std::size_t inputs = 0;
  for (const auto& [folder, target] : kTargets) {
    const fs::path directory = fs::path(WOOFSY_FUZZ_REGRESSIONS) / folder;
    if (!fs::is_directory(directory)) continue;
    for (const auto& entry : fs::directory_iterator(directory)) {
      if (!entry.is_regular_file()) continue;
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(target(bytes.data(), bytes.size()), 0);
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 0u) << "fuzz/regressions holds the reproducers";
}

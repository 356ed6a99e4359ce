// What `woofsy` answers without opening its window: the help, the version
// and a mistake in its arguments, on a machine with no display at all (a
// packager's build host, a terminal over ssh).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace fs = std::filesystem;

namespace {

struct Asked {
  std::vector<std::string> arguments;
  int status;
  const char* says;  // part of what it prints
  bool onStandardError;
};

void PrintTo(const Asked& asked, std::ostream* out) {
  for (const auto& argument : asked.arguments) *out << argument << " ";
}

class WithoutADisplay : public ::testing::TestWithParam<Asked> {};

TEST_P(WithoutADisplay, WoofsyAnswersAndEnds) {
  const Asked& asked = GetParam();
  std::string pattern = (fs::temp_directory_path() / "woofsy-nodisplay-XXXXXX").string();
  const fs::path folder = mkdtemp(pattern.data());
  ChildProcess::Options options;
  options.arguments = {WOOFSY_APP};
  options.arguments.insert(options.arguments.end(), asked.arguments.begin(), asked.arguments.end());
  // No X server, no Wayland compositor, no platform chosen: Qt would open xcb.
  options.environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""},
                         {"WOOFSY_HOME", (folder / "home").string()}};
  options.standardOutput = folder / "out";
  options.standardError = folder / "err";
  auto ending = ChildProcess::run(options, 60);
  const std::string out = readWholeFile(folder / "out"), err = readWholeFile(folder / "err");
  fs::remove_all(folder);
  EXPECT_TRUE(ending.exited && ending.status == asked.status) << ending.describe() << "\n" << err;
  EXPECT_NE((asked.onStandardError ? err : out).find(asked.says), std::string::npos) << out << err;
}

INSTANTIATE_TEST_SUITE_P(Arguments, WithoutADisplay,
                         ::testing::Values(Asked{{"--version"}, 0, "Woofsy " WOOFSY_VERSION "\n", false},
                                           Asked{{"--help"}, 0, "--photo <file>", false},
                                           Asked{{"-h"}, 0, "--screenshot <file>", false},
                                           Asked{{"--photo", "dog.jpg", "--version"}, 0, "Woofsy ", false},
                                           Asked{{"--no-such-option"}, 1, "Unknown option 'no-such-option'", true}));

}  // namespace

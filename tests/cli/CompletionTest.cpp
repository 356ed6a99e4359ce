// The bash completion of woofsy-cli, as the shell runs it: the script from
// the source tree asks the built program for commands, options, the values
// an option takes, setting keys and breeds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

// What the completion offers with `words` typed (the last one the word
// being completed), one offer a line.
CliRun complete(const std::vector<std::string>& words, const fs::path& folder) {
  std::string script = "source \"$0\"; cd \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); COMPREPLY=(); "
                       "_woofsy_cli; ((${#COMPREPLY[@]} == 0)) || printf '%s\\n' \"${COMPREPLY[@]}\"";
  std::vector<std::string> command = {
      "bash", "-c", script, (fs::path(WOOFSY_SOURCE_DIR) / "packaging" / "completions" / "woofsy-cli.bash").string(),
      folder.string(), cliProgram()};
  command.insert(command.end(), words.begin(), words.end());
  return runProgram(command);
}

TEST(Completion, OffersTheValuesAnOptionOrAnArgumentTakesRatherThanFiles) {
  TemporaryHome home;
  const fs::path folder = home.path() / "photos";
  fs::create_directories(folder);
  std::ofstream(folder / "rex.jpg") << "x";
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> offers;
  };
  const std::vector<Case> cases = {
      {{"identify", "--fo"}, {"--format"}},
      {{"identify", "--format", ""}, {"text", "jsonl", "csv", "html"}},
      {{"identify", "--jobs", "2", "--dog-check", ""}, {"strict", "any-of-five"}},
      {{"identify", "--jobs", ""}, {}},
      {{"identify", "--jobs", "2", ""}, {"rex.jpg"}},
      {{"history", "export", "--format", ""}, {"csv", "html"}},
      {{"defaults", "get", "ONB"}, {"ONBOARDING_KEY"}},
      {{"defaults", "set", "SEND"}, {"SEND_USAGE_DATA"}},
      {{"defaults", "set", "ONBOARDING_KEY", ""}, {"true", "false"}},
      {{"defaults", "set", "LAST_FOLDER", ""}, {}},
      {{"breed", "bern"}, {"bernese_mountain_dog"}},
      {{"compare", "beagle", "pu"}, {"pug"}},
      {{"compare", "beagle", "pug", ""}, {}},
      {{"model", ""}, {"info", "bench"}},
  };
  for (const auto& c : cases) {
    auto run = complete(c.words, folder);
    ASSERT_EQ(run.status, 0) << run.describe();
    std::string typed;
    for (const auto& word : c.words) typed += " " + word;
    EXPECT_EQ(run.lines(), c.offers) << "woofsy-cli" << typed;
  }
}

}  // namespace

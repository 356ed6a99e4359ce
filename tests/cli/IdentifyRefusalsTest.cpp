// identify refuses, before it reads a photo, what would destroy a file or
// never end: a report that is one of the photos, a FIFO or a device, and
// inputs that have no end. None of these needs the models.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(200, 'j');

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class IdentifyRefusals : public ::testing::Test {
 protected:
  IdentifyRefusals() {
    fs::create_directories(photos);
    std::ofstream(photos / "a.jpg", std::ios::binary) << kJpeg;
    std::ofstream(photos / "b.jpg", std::ios::binary) << kJpeg;
  }
  TemporaryHome home;
  fs::path photos = home.path() / "d";
};

}  // namespace

TEST_F(IdentifyRefusals, AReportThatWouldReplaceAnInputOrIsNoFileIsRefusedFirst) {
  const std::string a = (photos / "a.jpg").string(), b = (photos / "b.jpg").string();
  fs::path fifo = home.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::path list = home.path() / "list";
  std::ofstream(list) << a << "\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--output", b, a, b}, b + " is one of the photos; the report would replace it"},
      {{"--format", "csv", "--output", b, photos.string()}, b + " is one of the photos; the report would replace it"},
      {{"--output", list.string(), "--files-from", list.string()},
       list.string() + " is the list of photos; the report would replace it"},
      {{"--output", fifo.string(), a},
       fifo.string() + " is not a regular file (a folder, FIFO, device or socket); the report needs a file"},
      {{"--output", "/dev/null", a},
       "/dev/null is not a regular file (a folder, FIFO, device or socket); the report needs a file"},
      {{"--resume", "--format", "csv", "--output", "/dev/zero", a},
       "/dev/zero is not a regular file (a folder, FIFO, device or socket); the report needs a file"},
      {{"--output", (home.path() / "reports" / "r.csv").string(), a},
       (home.path() / "reports" / "r.csv").string() + ": the folder " + (home.path() / "reports").string() +
           " does not exist"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"identify"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    CliOptions quick;
    quick.timeoutSeconds = 20;  // a FIFO that blocked would end here
    auto run = runCli(arguments, quick);
    EXPECT_EQ(run.status, 1) << run.describe();
    EXPECT_EQ(run.err, "woofsy-cli identify: " + c.message + "\n") << run.describe();
    EXPECT_EQ(read(photos / "a.jpg"), kJpeg);
    EXPECT_EQ(read(photos / "b.jpg"), kJpeg) << "the photo is still a photo";
  }
  EXPECT_EQ(read(list), a + "\n");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(photos)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left.size(), 2u) << "nothing written beside the photos";
}

TEST_F(IdentifyRefusals, InputsWithoutAnEndFailAtOnceInsteadOfFillingMemory) {
  CliOptions zeros;
  zeros.standardInput = "/dev/zero";
  zeros.timeoutSeconds = 20;
  struct Case {
    std::vector<std::string> arguments;
    bool fromStandardInput;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"identify", "--files-from", "/dev/zero"}, false,
       "/dev/zero: is not a regular file (a FIFO, device or socket)"},
      {{"identify", "--files-from", "-"}, true, "standard input: is a device, not a list of photos"},
      {{"identify", "-"}, true, "standard input: is a device, not a photo"},
  };
  for (const auto& c : cases) {
    auto run = runCli(c.arguments, c.fromStandardInput ? zeros : CliOptions{});
    EXPECT_EQ(run.status, 1) << run.describe();
    EXPECT_EQ(run.err, "woofsy-cli identify: " + c.message + "\n") << run.describe();
  }
}

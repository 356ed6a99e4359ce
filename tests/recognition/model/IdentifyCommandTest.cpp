// woofsy-cli identify, run as a user would, on the shared photos.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kPhotos = fs::path(WOOFSY_SHARED_DIR) / "photos";
const fs::path kBeagle = kPhotos / "dogs" / "beagle" / "n02088364_beagle.JPEG";
const fs::path kCat = kPhotos / "other" / "coral_cat.bmp";

struct CliRun {
  int status = -1;
  std::vector<std::string> lines;
};

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

CliRun identify(const std::vector<std::string>& arguments) {
  std::string command = quoted(WOOFSY_CLI) + " identify";
  for (const auto& argument : arguments) command += " " + quoted(argument);
  command += " 2>/dev/null";
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> chunk{};
  std::string output;
  while (std::fgets(chunk.data(), chunk.size(), pipe)) output += chunk.data();
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

TEST(IdentifyCommand, ReportsTheBeagleFirstForTheBeaglePhoto) {
  CliRun run = identify({"--json", kBeagle.string()});
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 1u);
  auto json = nlohmann::json::parse(run.lines[0]);
  EXPECT_EQ(json["file"], kBeagle.string());
  EXPECT_EQ(json["dog"], true);
  EXPECT_TRUE(json["error"].is_null());
  ASSERT_FALSE(json["breeds"].empty());
  EXPECT_LE(json["breeds"].size(), 5u);
  EXPECT_EQ(json["breeds"][0]["identifier"], "beagle");
  EXPECT_EQ(json["breeds"][0]["name"], "Beagle") << "names come from the breed table";
  EXPECT_EQ(json["name"], "Beagle");
  double previous = 2;
  for (const auto& breed : json["breeds"]) {
    EXPECT_LE(breed["confidence"].get<double>(), previous);
    previous = breed["confidence"].get<double>();
  }
}

TEST(IdentifyCommand, ReportsNoDogForACat) {
  CliRun run = identify({"--json", kCat.string()});
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 1u);
  auto json = nlohmann::json::parse(run.lines[0]);
  EXPECT_EQ(json["dog"], false);
  EXPECT_TRUE(json["name"].is_null());
  EXPECT_TRUE(json["breeds"].empty());
  EXPECT_TRUE(json["error"].is_null());

  CliRun human = identify({kCat.string()});
  ASSERT_EQ(human.lines.size(), 1u);
  EXPECT_EQ(human.lines[0], kCat.string() + ": no dog found");
}

TEST(IdentifyCommand, AnUnreadableFileAmongGoodPhotosGetsAnErrorLineAndExitStatusOne) {
  fs::path fake = fs::temp_directory_path() / ("woofsy-notes-" + std::to_string(::getpid()) + ".jpg");
  std::ofstream(fake) << "shopping list: dog food, leash\n";
  CliRun run = identify({kBeagle.string(), fake.string(), kCat.string()});
  fs::remove(fake);
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.lines.size(), 3u);
  EXPECT_EQ(run.lines[0].rfind(kBeagle.string() + ": Beagle ", 0), 0u) << run.lines[0];
  EXPECT_EQ(run.lines[1].rfind(fake.string() + ": error: ", 0), 0u) << run.lines[1];
  EXPECT_EQ(run.lines[2], kCat.string() + ": no dog found");
}

TEST(IdentifyCommand, FoldersAndDevicesGetAnErrorLineNotAnAbort) {
  const std::string folder = fs::temp_directory_path().string();
  CliRun run = identify({folder, "/dev/zero", kCat.string()});
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.lines.size(), 3u);
  EXPECT_EQ(run.lines[0], folder + ": error: a folder, not a photo");
  EXPECT_EQ(run.lines[1].rfind("/dev/zero: error: not a regular file", 0), 0u) << run.lines[1];
  EXPECT_EQ(run.lines[2], kCat.string() + ": no dog found");
}

TEST(IdentifyCommand, BadUsageExitsWithTwo) {
  EXPECT_EQ(identify({}).status, 2);
  EXPECT_EQ(identify({"--json"}).status, 2);
  EXPECT_EQ(identify({"--verbose", kBeagle.string()}).status, 2);
}

}  // namespace

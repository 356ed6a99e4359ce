// The dog label table: its JSON, the faults that stop the program, and the
// shipped table against the general classifier's own labels.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "Bundle.h"
#include "ResnetTitle.h"

namespace fs = std::filesystem;

namespace {

// The second row puts label before id, so members must be matched by key rather than by position;
// description and rank are dropped without complaint.
TEST(ResnetTitle, DecodesRowsInFileOrderAndIgnoresExtraMembers) {
  auto titles = ResnetTitle::decodeList(R"([
      {"id": "n02088364", "label": "beagle", "description": "a hound", "rank": 3},
      {"label": "Chihuahua", "id": "n02085620"}])");
  ASSERT_TRUE(titles);
  EXPECT_EQ(*titles, (std::vector<ResnetTitle>{{"n02088364", "beagle"}, {"n02085620", "Chihuahua"}}));
  // An empty array is a valid table without rows, not a fault, so the result can be dereferenced
  // here.
  EXPECT_EQ(ResnetTitle::decodeList("[]")->size(), 0u);
}

TEST(ResnetTitle, EncodesWhatItDecodes) {
  // The quotation marks inside the second label must be escaped on the way out, or the text would
  // not decode back to the same title.
  std::vector<ResnetTitle> titles = {{"n1", "Maltese dog"}, {"n2", "Shih-Tzu \"lion\""}};
  auto decoded = ResnetTitle::decodeList(ResnetTitle::encodeList(titles));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, titles);
}

// The messages are compared whole. Rows count from zero, keys are case-sensitive, and a null
// member counts as one of the wrong type, not as a missing one.
TEST(ResnetTitle, RefusesTablesThatAreNotArraysOfStringRows) {
  struct Case {
    const char* json;
    const char* why;
  };
  for (const auto& c : {
           Case{R"([{"id": "n1", "label": 7}])", R"(row 0: "label" is not a string)"},
           Case{R"([{"label": "beagle"}])", R"(row 0 has no "id")"},
           Case{R"([{"id": "n1"}])", R"(row 0 has no "label")"},
           Case{R"([{"id": null, "label": "beagle"}])", R"(row 0: "id" is not a string)"},
           Case{R"([{"ID": "n1", "Label": "beagle"}])", R"(row 0 has no "id")"},
           Case{R"({"id": "n1", "label": "beagle"})", "the top level is not an array"},
           Case{R"(["beagle"])", "row 0 is not an object"},
           Case{R"([{"id": "n1", "label": "beagle"},)", "not valid JSON"},
           Case{"", "not valid JSON"},
       }) {
    auto titles = ResnetTitle::decodeList(c.json);
    ASSERT_FALSE(titles) << c.json;
    EXPECT_EQ(titles.error().message, c.why) << c.json;
  }
}

class ResnetTitleTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("woofsy-titles-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  void write(const std::string& text) { std::ofstream(folder / "resnetTitles.json") << text; }
  fs::path folder;
};

TEST_F(ResnetTitleTable, ReadsTheTableFromTheBundle) {
  write(R"([{"id": "n02088364", "label": "beagle", "note": "extra"}])");
  EXPECT_EQ(ResnetTitle::readTable(Bundle(folder)), (std::vector<ResnetTitle>{{"n02088364", "beagle"}}));
}

TEST_F(ResnetTitleTable, AnUnreadableTableStopsTheProgramNamingIt) {
  // The threadsafe style starts the test binary again for each EXPECT_EXIT, so the child runs
  // SetUp and the writes itself, in a folder named after its own process id.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  write(R"([{"id": "n02088364", "label": 42}])");
  EXPECT_EXIT(ResnetTitle::readTable(Bundle(folder)), ::testing::ExitedWithCode(1), "resnetTitles\\.json");
  write(R"([{"label": "beagle"}])");
  // The pattern is matched against stderr and wants the file name first, then the missing member
  // in quotation marks.
  EXPECT_EXIT(ResnetTitle::readTable(Bundle(folder)), ::testing::ExitedWithCode(1), "resnetTitles\\.json.*\"id\"");
}

// SetUp makes the folder but no table, so here it is the lookup that must fail, not the decoding.
TEST_F(ResnetTitleTable, AMissingTableStopsTheProgramNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ResnetTitle::readTable(Bundle(folder)), ::testing::ExitedWithCode(1), "missing resource resnetTitles\\.json");
}

TEST(ShippedResnetTitles, EveryRowNamesAGeneralClassifierLabelOnce) {
  auto titles = ResnetTitle::readTable(Bundle::main());
  std::ifstream labelsFile(Bundle::main().requiredURL("Resnet50", "mlmodelc") / "labels.txt");
  std::set<std::string> labels;
  for (std::string line; std::getline(labelsFile, line);) labels.insert(line);
  // If labels.txt could not be read the set would be empty, and each row below would fail with a
  // misleading message.
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(titles.size(), 118u);
  std::set<std::string> seen;
  for (const auto& title : titles) {
    EXPECT_TRUE(labels.contains(title.label)) << title.label;
    EXPECT_TRUE(seen.insert(title.label).second) << "twice: " << title.label;
    // An id such as n02088364 is one letter and eight digits, nine characters in all.
    EXPECT_EQ(title.id.size(), 9u) << title.id;
  }
}

}  // namespace

// woofsy-cli history on the store the app writes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRunner.h"
#include "ScanHistory.h"
#include "TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

// Scans are written straight into the store in this process, then the command line tool runs as a
// separate process on the same home and is judged by its exit status, output and error text. After
// commands that change something, the tests read the store again here, so both sides have to agree
// on the file. Status 0 means done, 1 that a valid request could not be met, and 2 that the
// command itself was wrong.
class HistoryCommand : public ::testing::Test {
 protected:
  // Goes past ScanHistory::keep so that a test can choose the time. Returns the ID the store gave.
  std::int64_t keep(std::int64_t time, std::vector<Pupkin> breeds, ScanSource source = ScanSource::camera(),
                    bool mixed = false) {
    HistoryEntry entry;
    entry.time = time;
    entry.breeds = std::move(breeds);
    entry.source = std::move(source);
    entry.mixed = mixed;
    entry.thumbnail = {0xFF, 0xD8, 0xFF, 0xD9};
    return ScanHistory::store()->add(entry).value();
  }

  TemporaryHome home;  // woofsy-cli inherits $WOOFSY_HOME
};

// People read the time on their own clock (here two hours east of UTC) and
// the photo by its whole path; JSON keeps the time in UTC.
TEST_F(HistoryCommand, ListsNewestFirstAsJsonWithBothTheBreedsAndTheCorrection) {
  auto beagle =
      keep(1'715'515'200'000, {{"beagle", 0.82}, {"basset", 0.1}}, ScanSource::photo("/home/me/Dogs/rex.jpg"));
  // One minute after the first scan, so it is listed first.
  keep(1'715'515'260'000, {{"basset", 0.4}, {"whippet", 0.3}}, ScanSource::camera(), true);
  ASSERT_TRUE(*ScanHistory::store()->setCorrection(beagle, HistoryCorrection{"harrier"}));

  CliOptions east;
  // In a POSIX TZ value the sign counts westwards, so -2 means two hours east: 12:00 UTC is shown
  // as 14:00.
  east.environment = {{"TZ", "CEST-2"}};
  auto run = runCli({"history", "--json"}, east);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<nlohmann::json> list;
  // The output is one JSON object to a line, not an array, so each line is parsed alone.
  for (const auto& line : run.lines()) list.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["verdict"], "mixed");
  EXPECT_EQ(list[0]["source"], "camera");
  EXPECT_TRUE(list[0]["file"].is_null());
  EXPECT_TRUE(list[0]["correction"].is_null());
  const auto& kept = list[1];
  EXPECT_EQ(kept["id"], beagle);
  EXPECT_EQ(kept["time"], "2024-05-12T12:00:00.000Z");
  EXPECT_EQ(kept["file"], "/home/me/Dogs/rex.jpg");
  EXPECT_EQ(kept["breeds"][0], nlohmann::json({{"identifier", "beagle"}, {"name", "Beagle"}, {"confidence", 0.82}}));
  // The breed table has no harrier, so the identifier stands in as the name.
  EXPECT_EQ(kept["correction"], nlohmann::json({{"identifier", "harrier"}, {"name", "harrier"}}));
  EXPECT_EQ(kept["name"], "harrier");

  run = runCli({"history"}, east);
  // In this fresh store the second scan has the next ID. A mix lists its breeds with their
  // confidences; a single verdict shows the first breed alone, so the basset at 10% is missing.
  EXPECT_EQ(run.out, std::to_string(beagle + 1) +
                         "  2024-05-12 14:01:00  Mixed Breed: Basset Hound 40.0%, Whippet 30.0%  camera\n" +
                         std::to_string(beagle) +
                         "  2024-05-12 14:00:00  Beagle 82.0%  photo /home/me/Dogs/rex.jpg  corrected: harrier\n");
  run = runCli({"history", "--search", "WHIP", "--json"});
  ASSERT_EQ(run.lines().size(), 1u) << run.out;
  EXPECT_EQ(nlohmann::json::parse(run.out)["verdict"], "mixed");
}

TEST_F(HistoryCommand, DeletesOneClearsAllAndRefusesWhatIsNoID) {
  auto first = keep(1, {{"beagle", 0.9}});
  auto second = keep(2, {{"pug", 0.9}});
  EXPECT_EQ(runCli({"history", "delete", std::to_string(first)}).status, 0);
  EXPECT_EQ(*ScanHistory::store()->count(), 1u);
  auto again = runCli({"history", "delete", std::to_string(first)});
  // A well-formed ID that names no scan gives 1, unlike the malformed ones below, which give 2.
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("no scan with ID"), std::string::npos) << again.err;
  // "2x" must not be read as 2, which would delete whatever scan has that ID.
  for (const char* bad : {"x", "-1", "2x", ""}) {
    EXPECT_EQ(runCli({"history", "delete", bad}).status, 2) << bad;
  }
  EXPECT_EQ(runCli({"history", "delete"}).status, 2);
  EXPECT_EQ(*ScanHistory::store()->count(), 1u) << "nothing lost to a bad command";

  EXPECT_EQ(runCli({"history", "clear"}).status, 0);
  EXPECT_EQ(*ScanHistory::store()->count(), 0u);
  // IDs are not given out again even when another process did the clearing.
  EXPECT_GT(keep(3, {{"pug", 0.9}}), second);
}

TEST_F(HistoryCommand, ExportsCsvAndHtmlToStandardOutput) {
  keep(1'715'515'200'000, {{"beagle", 0.8234567}}, ScanSource::photo("/home/me/a,b.jpg"));
  auto csv = runCli({"history", "export", "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  // 40 is the length of the expected beginning, so this compares a prefix of the header.
  EXPECT_EQ(csv.out.substr(0, csv.out.find("\r\n")).substr(0, 40), "id,time,source,file,verdict,name,breed1,");
  // Confidences with four decimals, as identify's CSV has them.
  EXPECT_NE(csv.out.find(",photo,\"/home/me/a,b.jpg\",single,Beagle,beagle,0.8235,"), std::string::npos) << csv.out;
  auto html = runCli({"history", "export", "--format", "html"});
  ASSERT_EQ(html.status, 0);
  // Searching backwards from position 0 can only match at the very start.
  EXPECT_EQ(html.out.rfind("<!DOCTYPE html>", 0), 0u);
  // The four thumbnail bytes from keep() in base64: three fill one group of four characters, the
  // fourth takes two characters and two padding signs.
  EXPECT_NE(html.out.find("data:image/jpeg;base64,/9j/2Q=="), std::string::npos);

  // The format has no default: leaving it out is as wrong as naming an unknown one.
  EXPECT_EQ(runCli({"history", "export"}).status, 2);
  EXPECT_EQ(runCli({"history", "export", "--format", "pdf"}).status, 2);
}

TEST_F(HistoryCommand, AStoreThatCannotBeOpenedFailsWithTheReason) {
  fs::create_directories(home.path() / "history.sqlite");
  auto run = runCli({"history", "--json"});
  EXPECT_EQ(run.status, 1);
  // Standard output stays empty, so a program reading the JSON gets no half answer.
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("cannot be opened"), std::string::npos) << run.err;
}

}  // namespace

// A file name or a typed correction is text from outside: listed, it cannot
// retitle the terminal or split a row; exported, it cannot run as a formula.
TEST_F(HistoryCommand, HostileNamesAreQuotedOnTheTerminalAndStayTextInTheSpreadsheet) {
  // The name holds an escape sequence, a bell and a line break followed by text that looks like
  // another row.
  auto id = keep(1'715'515'200'000, {{"beagle", 0.82}}, ScanSource::photo("/home/me/\x1B]0;pwned\x07\n2 fake row.jpg"));
  ASSERT_TRUE(*ScanHistory::store()->setCorrection(id, HistoryCorrection{"=HYPERLINK(\"http://x\")\x1B[2J"}));

  auto listed = runCli({"history"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out.find_first_of("\x1B\x07"), std::string::npos) << listed.out;
  ASSERT_EQ(listed.lines().size(), 1u) << "one scan, one line";
  // Control characters appear as visible escapes, ESC as \033, the bell as \a and the line break
  // as \n, and the whole name is put in quotes.
  EXPECT_NE(listed.out.find("photo \"/home/me/\\033]0;pwned\\a\\n2 fake row.jpg\""), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("corrected: \"=HYPERLINK(\\\"http://x\\\")\\033[2J\""), std::string::npos) << listed.out;

  auto csv = runCli({"history", "export", "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  // An apostrophe before the equals sign makes the cell text. The inner quotes are doubled as CSV
  // requires, and the ESC byte passes through unchanged.
  EXPECT_NE(csv.out.find(",\"'=HYPERLINK(\"\"http://x\"\")\x1B[2J\"\r\n"), std::string::npos) << csv.out;
  EXPECT_EQ(csv.out.find(",=HYPERLINK"), std::string::npos);
  // A cell may start with or without a quote, so the bare formula is ruled out in both forms.
  EXPECT_EQ(csv.out.find(",\"=HYPERLINK"), std::string::npos);
}

// Keeping scans as the app does, finding them by name, and the exports.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <vector>

#include "ConsoleCapture.h"
#include "HistoryExport.h"
#include "ScanHistory.h"
#include "TemporaryHome.h"
#include "Thumbnail.h"
#include "UserDefaults.h"

namespace fs = std::filesystem;

namespace {

// A photo of `width` x `height` with a gradient, so its JPEG has content.
std::shared_ptr<PixelBuffer> picture(int width, int height) {
  // The format puts alpha first, so the bytes of a pixel are alpha, red, green, blue. Going
  // through row(y) avoids assuming that rows follow each other without padding.
  auto buffer = PixelBuffer::create(width, height, PixelFormat::ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = buffer->row(y) + x * 4;
      pixel[0] = 255;
      // Red grows to the right and green downwards. At width 1200, x = 600 gives 127 and the last
      // column 254, so the cast never cuts anything off.
      pixel[1] = static_cast<std::uint8_t>(x * 255 / width);
      pixel[2] = static_cast<std::uint8_t>(y * 255 / height);
      pixel[3] = 90;
    }
  }
  return buffer;
}

ScanResult beagleResult(int width = 1200, int height = 900) {
  // Deliberately out of order and one breed too many: keeping this result has to put beagle first
  // and leave out chow, the least likely of the six.
  return ScanResult({{"harrier", 0.05}, {"beagle", 0.81}, {"basset", 0.06}, {"pug", 0.03}, {"whippet", 0.02},
                     {"chow", 0.01}},
                    picture(width, height));
}

class ScanHistoryTest : public ::testing::Test {
 protected:
  TemporaryHome home;
  ConsoleCapture console;
  BreedNames names;
};

TEST_F(ScanHistoryTest, KeepsTheFiveLikeliestBreedsTheSourceAndASmallThumbnail) {
  // The last argument is the mixed flag, which comes back as entry->mixed below.
  auto id = ScanHistory::keep(beagleResult(), ScanSource::photo("/photos/rex.jpg"), false);
  ASSERT_TRUE(id);
  EXPECT_EQ(ScanHistory::store()->file(), home.path() / "history.sqlite");
  struct stat status {};
  ASSERT_EQ(::stat(ScanHistory::store()->file().c_str(), &status), 0);
  // The mask leaves the permission bits and drops the file type that st_mode also carries.
  EXPECT_EQ(status.st_mode & 0777, 0600u) << "a thumbnail of every scan is for the user alone";
  auto entry = *ScanHistory::store()->entry(*id);
  ASSERT_TRUE(entry);
  ASSERT_EQ(entry->breeds.size(), 5u);
  EXPECT_EQ(entry->breeds.front(), (Pupkin{"beagle", 0.81}));
  EXPECT_EQ(entry->source.file, "/photos/rex.jpg") << "the whole path, so the photo can be found again";
  EXPECT_FALSE(entry->mixed);
  // The bound is a moment in September 2020 counted in milliseconds. A time stored in seconds
  // would be about a thousand times smaller and fail here.
  EXPECT_GT(entry->time, 1'600'000'000'000) << "wall-clock milliseconds";

  auto thumbnail = decodeThumbnail(entry->thumbnail, 0);
  ASSERT_TRUE(thumbnail) << "a JPEG";
  EXPECT_EQ(thumbnail->width(), 512);
  // The longer side shrinks from 1200 to 512 and the shorter keeps the ratio: 900 * 512 / 1200 =
  // 384.
  EXPECT_EQ(thumbnail->height(), 384);
  // A small picture is never blown up.
  auto small = *ScanHistory::store()->entry(*ScanHistory::keep(beagleResult(64, 48), ScanSource::camera(), false));
  EXPECT_EQ(decodeThumbnail(small->thumbnail, 0)->width(), 64);
}

TEST_F(ScanHistoryTest, KeepHistoryOffKeepsNothingNewAndDefaultsToOn) {
  EXPECT_TRUE(ScanHistory::isKeeping()) << "on for a fresh install";
  ASSERT_TRUE(ScanHistory::keep(beagleResult(), ScanSource::camera(), false));
  ScanHistory::setKeeping(false);
  // Off is stored as an explicit false, which differs from a missing value: with nothing stored,
  // keeping is on.
  EXPECT_EQ(UserDefaults::standard()->object("KEEP_HISTORY"), DefaultsValue(false));
  TemporaryHome::simulateNewProcess();
  EXPECT_FALSE(ScanHistory::isKeeping()) << "persisted";
  // keep() returns nothing both when history is off and when the store fails. The empty console at
  // the end shows that this was the first case.
  EXPECT_FALSE(ScanHistory::keep(beagleResult(), ScanSource::camera(), false));
  EXPECT_EQ(*ScanHistory::store()->count(), 1u);
  EXPECT_TRUE(console.lines().empty());
}

TEST_F(ScanHistoryTest, AStoreThatCannotBeWrittenSaysSoOnceAndKeepsNothing) {
  // A folder in the file's place makes every attempt to open the store fail, for root as well.
  fs::create_directories(home.path() / "history.sqlite");
  EXPECT_FALSE(ScanHistory::keep(beagleResult(), ScanSource::camera(), false));
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_NE(console.lines()[0].find("scans are not kept in the history until it can be written again"),
            std::string::npos)
      << console.lines()[0];
}

// A disk that fills up (here: a file size limit, as a quota or a small
// tmpfs gives): the commit is refused, no scan is called kept that is not,
// the user hears of it once, and the store stays whole and usable.
TEST_F(ScanHistoryTest, AFullDiskIsSaidOnceAndNeverCostsAKeptScan) {
  // Kept before the limit is set: it creates the files the limit is measured from and is the scan
  // that must survive.
  auto first = ScanHistory::keep(beagleResult(), ScanSource::camera(), false);
  ASSERT_TRUE(first);
  // The system applies the limit to each file separately, not to their sum, so the larger of the
  // database and its WAL counts.
  std::uintmax_t largest = 0;
  for (const char* file : {"history.sqlite", "history.sqlite-wal"}) {
    std::error_code ignored;
    largest = std::max<std::uintmax_t>(largest, fs::file_size(home.path() / file, ignored) + 0);
  }
  struct rlimit previous {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  // By default SIGXFSZ ends the process. Ignored, it turns a write beyond the limit into an
  // ordinary error that SQLite can report. It has to be ignored before the limit is set.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  // 4096 bytes of room above the largest file. Only the soft limit is lowered, because an
  // unprivileged process could not raise the hard one again.
  struct rlimit full = {static_cast<rlim_t>(largest + 4096), previous.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  std::vector<std::int64_t> kept;
  int failed = 0, reported = 0;
  // The limit holds for the whole process, so the loop only collects numbers. An ASSERT here could
  // return early and leave the limit in force for the tests that follow.
  for (int i = 0; i < 8; ++i) {
    auto id = ScanHistory::keep(beagleResult(600 + i * 40, 400), ScanSource::camera(), false);
    if (id) kept.push_back(*id);
    failed += !id;
    // Taking the failure also clears it, so the sum counts how often the user would be told, not
    // how many scans failed.
    reported += ScanHistory::takeUnreportedFailure();
  }
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_GT(failed, 0) << "the limit must bite for this test to mean anything";
  EXPECT_EQ(reported, 1) << "the user hears of it once";
  EXPECT_EQ(console.lines().size(), 1u);
  auto entries = ScanHistory::store()->entries();
  ASSERT_TRUE(entries) << entries.error().message;
  // The 1 is the scan kept before the limit was set.
  EXPECT_EQ(entries->size(), 1 + kept.size()) << "every scan called kept is kept, and only those";
  for (auto id : kept) EXPECT_TRUE(*ScanHistory::store()->entry(id)) << id;

  // Room again: scans are kept, and a later failure would be said again.
  EXPECT_TRUE(ScanHistory::keep(beagleResult(), ScanSource::camera(), false));
  // The scan just kept went through, so there is nothing new to tell.
  EXPECT_FALSE(ScanHistory::takeUnreportedFailure());
}

struct SearchCase {
  const char* search;
  // Whether the search should find each of the three entries built in the test below.
  bool beagle, mixed, corrected;
};

TEST_F(ScanHistoryTest, SearchFindsTheNamesAnEntryShows) {
  HistoryEntry beagle;
  beagle.breeds = {{"beagle", 0.8}, {"pug", 0.1}};
  HistoryEntry mixed;
  mixed.mixed = true;
  mixed.breeds = {{"basset", 0.4}, {"whippet", 0.3}};
  // A copy of the beagle entry, so it has both a verdict of its own and the breed the user chose
  // instead.
  HistoryEntry corrected = beagle;
  corrected.correction = HistoryCorrection{"english_foxhound"};

  // Upper and lower case do not matter, and a match may start inside a name, as "foxh" does in
  // "English Foxhound". "Mixed" finds nothing, not even the mix listed as "Mixed Breed": the label
  // is not searched, only breed names are.
  const SearchCase cases[] = {
      {"", true, true, true},           {"BEAG", true, false, true},  // a corrected entry still shows what it was
      {"pug", false, false, false},     // the runner-up of a named breed is not shown
      {"whip", false, true, false},     // every breed of a mix is
      {"foxh", false, false, true},     {"Mixed", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScanHistory::matches(beagle, c.search, names), c.beagle) << c.search;
    EXPECT_EQ(ScanHistory::matches(mixed, c.search, names), c.mixed) << c.search;
    EXPECT_EQ(ScanHistory::matches(corrected, c.search, names), c.corrected) << c.search;
  }
  EXPECT_EQ(ScanHistory::listedName(beagle, names), "Beagle");
  EXPECT_EQ(ScanHistory::listedName(mixed, names), "Mixed Breed");
  EXPECT_EQ(ScanHistory::listedName(corrected, names), "English Foxhound");
  // A breed the table lacks keeps the name the user typed.
  corrected.correction = HistoryCorrection{"harrier"};
  EXPECT_EQ(ScanHistory::listedName(corrected, names), "harrier");
  EXPECT_TRUE(ScanHistory::matches(corrected, "HARR", names));
  // A correction without a breed has a label of its own, different from the "Mixed Breed" of a
  // scan whose verdict was a mix.
  corrected.correction = HistoryCorrection{};
  EXPECT_EQ(ScanHistory::listedName(corrected, names), "Mixed / don't know");
}

TEST_F(ScanHistoryTest, CsvExportQuotesWhatMustBeQuoted) {
  // The comma alone would force quotes around the field, and the quotes inside it must then be
  // doubled.
  auto id = *ScanHistory::keep(beagleResult(), ScanSource::photo("/photos/rex, \"the\" dog.jpg"), false);
  ASSERT_TRUE(ScanHistory::store()->setCorrection(id, HistoryCorrection{"english_foxhound"}));
  std::ostringstream out;
  ASSERT_TRUE(HistoryExport::write(*ScanHistory::store(), HistoryExport::Format::csv, out, names));
  std::string csv = out.str();
  auto header = csv.substr(0, csv.find("\r\n"));
  EXPECT_EQ(header,
            "id,time,source,file,verdict,name,breed1,confidence1,breed2,confidence2,breed3,confidence3,breed4,"
            "confidence4,breed5,confidence5,correction,correction_name");
  // Skips the header and the two characters of its line end.
  std::string row = csv.substr(header.size() + 2);
  // The name column follows the correction, while breed1 and confidence1 still hold what the scan
  // found. 0.81 is written with four decimals.
  EXPECT_NE(row.find(",photo,\"/photos/rex, \"\"the\"\" dog.jpg\",single,English Foxhound,beagle,0.8100,"),
            std::string::npos)
      << row;
  // The correction fills the last two columns, first as identifier and then as display name, and
  // the row ends in CRLF like the header.
  EXPECT_NE(row.find(",english_foxhound,English Foxhound\r\n"), std::string::npos) << row;
}

TEST_F(ScanHistoryTest, HtmlExportEscapesTextAndCarriesTheThumbnails) {
  ScanHistory::keep(beagleResult(), ScanSource::photo("<img src=x onerror=alert(1)>.jpg"), false);
  std::ostringstream out;
  ASSERT_TRUE(HistoryExport::write(*ScanHistory::store(), HistoryExport::Format::html, out, names));
  std::string html = out.str();
  // The raw tag must be absent and its escaped form present. Either check alone would miss a name
  // written twice, or one left out.
  EXPECT_EQ(html.find("<img src=x"), std::string::npos);
  EXPECT_NE(html.find("&lt;img src=x onerror=alert(1)&gt;.jpg"), std::string::npos);
  EXPECT_NE(html.find("src=\"data:image/jpeg;base64,/9j/"), std::string::npos) << "the JPEG inside the page";
  EXPECT_NE(html.find("Beagle 81.0%"), std::string::npos);
}

}  // namespace

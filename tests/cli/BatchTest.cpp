// The batch side of identify without models: walking, lists, shards, the
// progress line, the runner's order and bounds, reports and their files.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "BatchRunner.h"
#include "Csv.h"
#include "HtmlReport.h"
#include "OutputFile.h"
#include "PhotoList.h"
#include "ProgressBar.h"
#include "Report.h"
#include "Shard.h"
#include "TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

// These begin as a JPEG and a PNG do and go on with filler, so they pass a check of the leading
// bytes but could not be decoded. That is enough for walking folders, which judges a file by its
// content. The lengths are given explicitly and must match the number of bytes in each literal.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(40, 'j');
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + std::string(40, 'p');

// Creates the missing folders on the way and replaces a file that is already there. The stream is
// a temporary, so the bytes are flushed and the file closed before the function returns.
void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// Flattens entries to strings so that one comparison covers paths, order and failures; an entry
// that carries an error gets " !" after its path.
std::vector<std::string> paths(const std::vector<PhotoEntry>& entries) {
  std::vector<std::string> list;
  for (const auto& entry : entries) list.push_back(entry.path + (entry.error ? " !" : ""));
  return list;
}

// Makes a record with a best breed and a fixed runner-up at 0.05, which is why "Other Dog 5.0%"
// turns up in expected rows. The identifier is "label_" plus the name. The uri, heat map,
// thumbnail and evidence stay unset for the tests that need them.
PhotoRecord dogRecord(const std::string& file, const std::string& name, double confidence) {
  PhotoRecord record;
  record.file = file;
  record.dog = true;
  record.name = name;
  record.breeds = {{"label_" + name, name, confidence}, {"other", "Other Dog", 0.05}};
  return record;
}

}  // namespace

// The root is computed from home, so home has to be declared first. The library folder itself does
// not exist until a test writes into it.
class PhotoListTest : public ::testing::Test {
 protected:
  TemporaryHome home;
  fs::path root = home.path() / "library";
};

TEST_F(PhotoListTest, WalksFoldersInNameOrderTakingPhotosByContent) {
  write(root / "b.jpg", kJpeg);
  write(root / "a" / "z.png", kPng);
  write(root / "a" / "photo-without-extension", kJpeg);
  write(root / "notes.jpg", "shopping list");  // named like a photo, is not one
  write(root / ".hidden.jpg", kJpeg);
  write(root / ".thumbnails" / "t.jpg", kJpeg);
  write(root / "c" / "empty.jpg", "");  // no content to judge, named like a photo: fails on its own line
  write(root / "c" / "empty.txt", "");
  fs::create_directories(root / "loop");
  fs::create_directory_symlink("..", root / "loop" / "up");       // a link back up: walked once only
  fs::create_symlink(root / "nowhere.jpg", root / "dangling.jpg");  // nothing to identify
  // Opening a pipe for reading waits until something writes to it, so a walk that looked into this
  // one for photo content would hang the test.
  ASSERT_EQ(::mkfifo((root / "pipe.jpg").c_str(), 0600), 0);        // never opened inside a folder

  const std::string r = root.string();
  // Folders and files are sorted together at each level: a/ comes before b.jpg, and b.jpg before
  // c/. Left out are the hidden entries, the text named as a photo, the empty .txt, the links and
  // the pipe.
  EXPECT_EQ(paths(expandPhotoItems({r})),
            (std::vector<std::string>{r + "/a/photo-without-extension", r + "/a/z.png", r + "/b.jpg",
                                      r + "/c/empty.jpg"}));

  // Named on the command line, a file is tried whatever it holds; other
  // entries get their error, and everything stays in the order given.
  EXPECT_EQ(paths(expandPhotoItems({r + "/notes.jpg", r + "/missing.jpg", r + "/pipe.jpg", "-", r + "/a"})),
            (std::vector<std::string>{r + "/notes.jpg", r + "/missing.jpg !", r + "/pipe.jpg !", "-",
                                      r + "/a/photo-without-extension", r + "/a/z.png"}));
}

TEST_F(PhotoListTest, ReadsListsOnePerLineOrSeparatedByNul) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> names;
  };
  // Blank lines give no name, and a carriage return before a line end is dropped. Once the text
  // holds a NUL, line ends belong to the names. That text needs its length of 14, since a plain
  // literal would stop at the first NUL.
  const std::vector<Case> cases = {
      {"lines", "a.jpg\nb c.jpg\n\nd.jpg", {"a.jpg", "b c.jpg", "d.jpg"}},
      {"CR LF lines", "a.jpg\r\nb.jpg\r\n", {"a.jpg", "b.jpg"}},
      {"NUL-separated, names with line ends", std::string("a\nb.jpg\0c.jpg\0", 14), {"a\nb.jpg", "c.jpg"}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    // Each text is tried twice, directly and through a file. The file is overwritten for every
    // case, so the two ways of reading must agree on the same bytes.
    EXPECT_EQ(photoNamesIn(c.text), c.names) << c.name;
    write(root / "list", c.text);
    auto fromFile = readPhotoList((root / "list").string());
    ASSERT_TRUE(fromFile) << c.name;
    EXPECT_EQ(*fromFile, c.names) << c.name;
  }
  EXPECT_FALSE(readPhotoList((root / "missing").string()));
  auto folder = readPhotoList(root.string());
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error().message, root.string() + ": is a folder, not a list of photos");
}

TEST(Shard, ParsesKOfNAndSplitsALibraryIntoDisjointParts) {
  // K counts from 1 and may not exceed N, so 0/3 and 4/3 are refused as well as 1/0. Trailing
  // characters and minus signs are refused too, rather than read as far as they make sense.
  for (const char* bad : {"", "1", "0/3", "4/3", "1/0", "a/3", "1/3x", "-1/3", "1/-3"}) {
    EXPECT_FALSE(Shard::parse(bad)) << bad;
  }
  ASSERT_TRUE(Shard::parse("2/3"));
  EXPECT_EQ(Shard::parse("2/3")->index, 2u);

  std::map<unsigned, int> sizes;
  for (int i = 0; i < 3000; ++i) {
    std::string path = "/photos/" + std::to_string(i) + ".jpg";
    int owners = 0;
    for (unsigned k = 1; k <= 3; ++k) {
      // Each path is offered to all three shards and must be taken by exactly one. None would mean
      // a photo nobody identifies, and two would mean work done twice.
      if (Shard{k, 3}.contains(path)) {
        ++owners;
        ++sizes[k];
      }
    }
    EXPECT_EQ(owners, 1) << path;
  }
  for (auto [k, size] : sizes) EXPECT_NEAR(size, 1000, 150) << "shard " << k;
  // The same on every machine: the hash is fixed, not std::hash.
  EXPECT_EQ(Shard::hash("a"), 0xaf63dc4c8601ec8cull);
}

TEST(ProgressBar, RendersDoneTotalRateAndTimeLeftWithinItsWidth) {
  struct Case {
    std::size_t done, total;
    double elapsed;
    std::string line;
  };
  // In the second case 111 of 333 fills 13 of the 40 cells, 111 photos in 10 s is 11.1 a second,
  // and the 222 left take 20 s. In the last, 9999 photos at 0.5 a second take 19998 s, which is
  // 5:33:18. No time passed means no rate, and a finished run shows no time left.
  const std::vector<Case> cases = {
      {0, 333, 0, "[........................................]  0/333"},
      {111, 333, 10, "[#############...........................]  111/333  11.1 photos/s  0:20 left"},
      {333, 333, 30, "[########################################]  333/333  11.1 photos/s"},
      {1, 10000, 2, "[........................................]  1/10000  0.5 photos/s  5:33:18 left"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgressBar::render(c.done, c.total, c.elapsed, 100), c.line);
  // Narrower terminals get a shorter line. One longer than the terminal would wrap, and a bar
  // redrawn in place would then leave pieces behind.
  for (std::size_t width : {79u, 40u, 20u}) {
    EXPECT_LE(ProgressBar::render(111, 333, 10, width).size(), width) << width;
  }
}

TEST(ProgressBar, DrawsNothingWhenNotOnATerminal) {
  char* text = nullptr;
  std::size_t size = 0;
  // The memory stream brings text and size up to date on a flush or close, so each check below
  // flushes first. The buffer belongs to the caller and is freed after the stream is closed.
  std::FILE* stream = ::open_memstream(&text, &size);
  {
    // The inner scope destroys the bar before the check, so anything its destructor printed would
    // be counted too.
    ProgressBar bar(stream, false, 10);
    for (std::size_t i = 0; i <= 10; ++i) bar.update(i);
    bar.finish();
  }
  std::fflush(stream);
  EXPECT_EQ(size, 0u);
  {
    ProgressBar bar(stream, true, 10);
    bar.update(5);
    bar.finish();
  }
  std::fflush(stream);
  EXPECT_NE(std::string(text, size).find("5/10"), std::string::npos);
  std::fclose(stream);
  std::free(text);
}

TEST(BatchRunner, HandsRecordsBackInInputOrderWhateverTheWorkersDo) {
  for (unsigned workers : {1u, 2u, 5u}) {
    // The seed is the number of workers, so the delays of 0 to 3 ms repeat from run to run. Uneven
    // delays make later photos finish before earlier ones, which is what puts the ordering to the
    // test.
    std::mt19937 random(workers);
    std::vector<int> delays(60);
    for (auto& delay : delays) delay = static_cast<int>(random() % 4);
    std::vector<std::string> order;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::set<unsigned> seen;
    std::size_t delivered = BatchRunner::run(
        delays.size(), workers,
        [&](std::size_t index, unsigned worker) {
          {
            // The work function runs on several threads at once, so the set of workers needs the
            // lock. The delivery function below appends to order without one and so relies on
            // records being handed back one at a time.
            std::lock_guard lock(mutex);
            seen.insert(worker);
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(delays[index]));
          PhotoRecord record;
          record.file = std::to_string(index);
          return record;
        },
        [&](std::size_t index, PhotoRecord&& record) {
          EXPECT_EQ(record.file, std::to_string(index));
          order.push_back(record.file);
        },
        stop);
    EXPECT_EQ(delivered, delays.size());
    ASSERT_EQ(order.size(), delays.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], std::to_string(i));
    // An upper bound, because a quick worker may take photos before another gets its first.
    EXPECT_LE(seen.size(), workers);
  }
}

TEST(BatchRunner, KeepsWorkersWithinTheWindowOfTheOldestUndeliveredPhoto) {
  // Photo 0 is slow; the others must not run more than the window ahead.
  std::atomic<std::size_t> started{0};
  std::atomic<bool> stop{false};
  std::size_t mostAhead = 0;
  BatchRunner::run(
      50, 3,
      [&](std::size_t index, unsigned) {
        ++started;
        if (index == 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return PhotoRecord{};
      },
      [&](std::size_t index, PhotoRecord&&) {
        // The counter is read as photo 0 is delivered, when the window has not yet moved on. With
        // a window of 6, photos 0 to 6 may have started by then, which is seven. Without the limit
        // the other two workers could run through all the rest during the 300 ms.
        if (index == 0) mostAhead = started.load();
      },
      stop, {}, 6);
  EXPECT_LE(mostAhead, 7u) << "photo 0 and at most six after it";
}

TEST(BatchRunner, StopFinishesThePhotosInHandAndDeliversThem) {
  std::atomic<bool> stop{false};
  std::vector<std::size_t> delivered;
  std::size_t count = BatchRunner::run(
      1000, 2,
      [&](std::size_t index, unsigned) {
        // Photo 10 raises the stop from inside the work, so photos 0 to 10 were already taken and
        // at least eleven are delivered. The other worker may add a few more, but far from the
        // 1000 asked for.
        if (index == 10) stop = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return PhotoRecord{};
      },
      [&](std::size_t index, PhotoRecord&&) { delivered.push_back(index); }, stop);
  EXPECT_EQ(count, delivered.size());
  EXPECT_GE(count, 11u) << "the photo that saw the stop is delivered";
  EXPECT_LT(count, 20u);
  for (std::size_t i = 0; i < delivered.size(); ++i) EXPECT_EQ(delivered[i], i) << "no gap";
}

TEST(Report, WritesEachFormatOfTheSameRecords) {
  PhotoRecord beagle = dogRecord("/p/beagle.jpg", "Beagle", 0.8183);
  beagle.uri = "file:///p/beagle.jpg";
  beagle.heatMap = "maps/beagle-0123456789ab.png";
  PhotoRecord mixed = dogRecord("/p/mix, \"odd\".jpg", "Mixed Breed", 0.5);
  // The record keeps "Mixed Breed" as its name while its best breed is Harrier. The text line then
  // shows both, where a plain breed shows its name and confidence once.
  mixed.breeds.front().name = "Harrier";
  PhotoRecord none;
  none.file = "/p/cat.jpg";
  none.uri = "file:///p/cat.jpg";
  PhotoRecord broken;
  // This byte cannot occur in UTF-8. The text line writes it as octal 377, which is hexadecimal
  // FF, so the exact file name can still be recovered.
  broken.file = "/p/bad\xFF.jpg";
  broken.error = "not a photo";

  EXPECT_EQ(textLine(beagle), "/p/beagle.jpg: Beagle 81.8%");
  EXPECT_EQ(textLine(mixed), "/p/mix, \"odd\".jpg: Mixed Breed: Harrier 50.0%, Other Dog 5.0%");
  EXPECT_EQ(textLine(none), "/p/cat.jpg: no dog found");
  EXPECT_EQ(textLine(broken), "\"/p/bad\\377.jpg\": error: not a photo") << "quoted, every byte kept";

  EXPECT_EQ(jsonLine(beagle),
            R"({"file":"/p/beagle.jpg","dog":true,"name":"Beagle","breeds":[{"identifier":"label_Beagle",)"
            R"("name":"Beagle","confidence":0.8183},{"identifier":"other","name":"Other Dog","confidence":0.05}],)"
            R"("error":null,"heatmap":"maps/beagle-0123456789ab.png","uri":"file:///p/beagle.jpg"})");
  EXPECT_EQ(jsonLine(none),
            R"({"file":"/p/cat.jpg","dog":false,"name":null,"breeds":[],"error":null,"heatmap":null,)"
            R"("uri":"file:///p/cat.jpg"})");

  EXPECT_EQ(csvHeader(),
            "file,dog,name,identifier,confidence,breeds,error,heatmap,uri,dogMass,dogInTopFive,dogRegion,regionDogMass,"
            "dogs,everyDog");
  // A record without evidence leaves six empty columns at the end of its CSV row, so the row still
  // has the header's 15. The JSON line leaves those keys out altogether.
  EXPECT_EQ(csvRow(beagle),
            "/p/beagle.jpg,true,Beagle,label_Beagle,0.8183,Beagle 81.8%; Other Dog 5.0%,,"
            "maps/beagle-0123456789ab.png,file:///p/beagle.jpg,,,,,,");
  // Reads the rows back through the CSV parser, with the header as record 0. The mixed record's
  // path holds a comma and quotes, so it tests quoting in both directions.
  auto records = csvRecords(csvHeader() + "\n" + csvRow(mixed) + "\n" + csvRow(none) + "\n");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1][0], "/p/mix, \"odd\".jpg") << "quoted fields read back whole";
  EXPECT_EQ(records[1][2], "Mixed Breed");
  EXPECT_EQ(records[2],
            (std::vector<std::string>{"/p/cat.jpg", "false", "", "", "", "", "", "", "file:///p/cat.jpg", "", "", "", "",
                                      "", ""}));
}

// What made the verdict goes into the rows: the dog classes' share, whether
// a dog was among the five best labels, the region read and what its views
// agree on.
TEST(Report, RowsCarryTheDogEvidence) {
  struct Case {
    const char* name;
    PhotoRecord record;
    PhotoRecord::DogEvidence evidence;
    std::string jsonTail, csvTail;
  };
  PhotoRecord horse;
  horse.file = "/p/horse.jpg";
  PhotoRecord pair = dogRecord("/p/pair.jpg", "Dalmatian", 0.99);
  pair.dogs = {{{0, 171, 450, 345}, "Dalmatian", {{"dalmatian", "Dalmatian", 0.99}}},
               {{540, 171, 360, 259}, "Mixed Breed", {{"rottweiler", "Rottweiler", 0.6}, {"doberman", "Doberman", 0.3}}}};
  // Each case gives just the end of its row, where the evidence stands. The first shows how the
  // formats differ: JSON lists both breeds of the second dog, while the CSV column names its best
  // one, Rottweiler 60.0%. In the last, no region is null in JSON and an empty field in CSV.
  const std::vector<Case> cases = {
      {"two dogs, largest first", pair, {0.999, true, {{0, 171, 450, 345}}, 0.99},
       R"("dogs":[{"box":[0,171,450,345],"dog":true,"name":"Dalmatian","identifier":"dalmatian","confidence":0.99,)"
       R"("breeds":[{"identifier":"dalmatian","name":"Dalmatian","confidence":0.99}]},{"box":[540,171,360,259],)"
       R"("dog":true,"name":"Mixed Breed","identifier":"rottweiler","confidence":0.6,"breeds":[{"identifier":)"
       R"("rottweiler","name":"Rottweiler","confidence":0.6},{"identifier":"doberman","name":"Doberman",)"
       R"("confidence":0.3}]}]})",
       ",2,Dalmatian 99.0% at 0 171 450 345 | Mixed Breed: Rottweiler 60.0% at 540 171 360 259"},
      {"a small dog found in its region", dogRecord("/p/lawn.jpg", "Beagle", 0.9),
       {0.17, true, {{10, 20, 300, 310}}, 0.95},
       R"("dogMass":0.17,"dogInTopFive":true,"dogRegion":[10,20,300,310],"regionDogMass":0.95,"dogs":[]})",
       ",0.1700,true,10 20 300 310,0.9500,0,"},
      {"a horse the strict check turned down", horse, {0.21, true, std::nullopt, 0},
       R"("dogMass":0.21,"dogInTopFive":true,"dogRegion":null,"regionDogMass":0.0,"dogs":[]})",
       ",0.2100,true,,0.0000,0,"},
  };
  // The loop copies each case because the cases are const and the evidence is put into the record
  // here.
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    c.record.evidence = c.evidence;
    const std::string json = jsonLine(c.record), csv = csvRow(c.record);
    EXPECT_EQ(json.substr(json.size() - c.jsonTail.size()), c.jsonTail) << json;
    EXPECT_EQ(csv.substr(csv.size() - c.csvTail.size()), c.csvTail) << csv;
    // Guards against a value that is left out instead of left empty, which would shift every later
    // column.
    EXPECT_EQ(csvRecords(csv + "\n").front().size(), csvRecords(csvHeader() + "\n").front().size());
  }
}

// Rows as a resumed run reads them back: each with its photo's key and
// whether it failed; a header and a row cut short are no rows.
TEST(Report, AnEarlierReportGivesItsRowsWithTheirKeysAndWhereTheCompleteRowsEnd) {
  PhotoRecord good = dogRecord("/p/a.jpg", "Beagle", 0.9);
  good.uri = "file:///p/a.jpg";
  PhotoRecord none;
  // A line end inside the name makes this CSV row span two lines within quotes, so a reader that
  // split the text at line ends would break it. In the uri it is written %0A.
  none.file = "/p/line\nbreak.jpg";
  none.uri = "file:///p/line%0Abreak.jpg";
  PhotoRecord failed;
  failed.file = "/p/bad.jpg";
  failed.uri = "file:///p/bad.jpg";
  failed.error = "cannot be opened";
  PhotoRecord cut = dogRecord("/p/cut.jpg", "Pug", 0.9);
  cut.uri = "file:///p/cut.jpg";

  auto keys = [](const ReportRows& read) {
    std::vector<std::string> list;
    for (const auto& row : read.rows) list.push_back(row.key + (row.failed ? " failed" : ""));
    return list;
  };
  const std::vector<std::string> expected = {"file:///p/a.jpg", "file:///p/line%0Abreak.jpg",
                                             "file:///p/bad.jpg failed"};
  for (ReportFormat format : {ReportFormat::csv, ReportFormat::jsonl}) {
    const bool csv = format == ReportFormat::csv;
    auto row = [&](const PhotoRecord& record) { return (csv ? csvRow(record) : jsonLine(record)) + "\n"; };
    std::string complete = (csv ? csvHeader() + "\n" : "") + row(good) + row(none) + row(failed);
    // Thirty bytes end the CSV row right after "label_Pug," and the JSON line inside "true", with
    // no line end in either. The reader has to drop that piece and report the length of what comes
    // before it, so that a resumed run knows where whole rows stop.
    std::string text = complete + row(cut).substr(0, 30);
    auto read = reportRows(text, format);
    ASSERT_TRUE(read);
    EXPECT_EQ(keys(*read), expected) << (csv ? "csv" : "jsonl");
    EXPECT_EQ(read->completeBytes, complete.size());
    EXPECT_EQ(read->rows.front().text, row(good)) << "a row is kept exactly as written";
  }

  // A row of an earlier version has no uri: its file stands in, to be resolved.
  auto old = reportRows("/p/a.jpg,true,Beagle,beagle,0.9000,Beagle 90.0%,\n", ReportFormat::csv);
  ASSERT_TRUE(old);
  ASSERT_EQ(old->rows.size(), 1u);
  EXPECT_EQ(old->rows[0].key, "/p/a.jpg");
  EXPECT_FALSE(old->rows[0].keyFromUri);
  // Rows of the versions since, each a few columns shorter than today's.
  for (const char* earlier : {"/p/a.jpg,true,Beagle,beagle,0.9000,Beagle 90.0%,,,file:///p/a.jpg\n",
                              "/p/a.jpg,true,Beagle,beagle,0.9000,Beagle 90.0%,,,file:///p/a.jpg,0.9900,true,\n"}) {
    auto read = reportRows(earlier, ReportFormat::csv);
    ASSERT_TRUE(read) << earlier;
    ASSERT_EQ(read->rows.size(), 1u) << earlier;
    EXPECT_EQ(read->rows[0].key, "file:///p/a.jpg");
  }

  // Another kind of file is never taken for a report (and so never overwritten).
  EXPECT_FALSE(reportRows("name,age\nRex,3\n", ReportFormat::csv));
  EXPECT_FALSE(reportRows("Dear diary,\ntoday...\n", ReportFormat::jsonl));
  // A genuine report is refused as well when it is read in the other format. Empty text is
  // accepted, since a report with no rows yet can be resumed.
  EXPECT_FALSE(reportRows(csvHeader() + "\n" + csvRow(good) + "\n", ReportFormat::jsonl));
  EXPECT_TRUE(reportRows("", ReportFormat::csv));
}

TEST(Report, AResumedReportHasEachPhotoOnceWithItsLatestAnswer) {
  auto row = [](const std::string& key, const std::string& text, bool failed = false) {
    return ReportRow{text + "\n", key, key, true, failed};
  };
  // The rows cover each way a key can meet another: b failed and now succeeds, c was carried
  // twice, d failed both times, and a and e have no fresh answer.
  const std::vector<ReportRow> carried = {
      row("a", "a from the report"),     row("b", "b failed in the report", true),
      row("c", "c from the report"),     row("c", "c again, from an interrupted run"),
      row("d", "d failed then", true),   row("e", "e from the report"),
  };
  const std::vector<ReportRow> fresh = {row("b", "b now"), row("d", "d failed again", true), row("f", "f now")};
  // Carried rows come first in their old order, without those that failed; of the two for c the
  // later one stays. Fresh rows follow, and d's new failure is kept so that the photo does not
  // vanish from the report.
  EXPECT_EQ(mergedRows(carried, fresh),
            "a from the report\nc again, from an interrupted run\ne from the report\n"
            "b now\nd failed again\nf now\n");
}

TEST(HtmlReport, IsOnePageThatNeedsNoNetworkAndEscapesEverything) {
  PhotoRecord beagle = dogRecord("/p/<script>alert(1)</script>.jpg", "Beagle", 0.9);
  beagle.thumbnail = "data:image/jpeg;base64,AAAA";
  PhotoRecord second = dogRecord("/p/b.jpg", "Beagle", 0.7);
  PhotoRecord pug = dogRecord("/p/c.jpg", "Pug", 0.8);
  pug.heatMap = "maps/c-0123456789ab.png";
  PhotoRecord hostile = dogRecord("/p/d.jpg", "Pug", 0.8);
  hostile.thumbnail = "https://example.com/x.jpg";  // only data: URIs are ever shown
  // The title and a file name both hold markup characters, so escaping is checked in each place.
  std::string html = htmlReport({beagle, second, pug, hostile}, "Dogs & <friends>");

  EXPECT_EQ(html.find("<script>alert"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(html.find("Dogs &amp; &lt;friends&gt;"), std::string::npos);
  // Searching the whole page for both schemes also proves that the remote thumbnail was dropped
  // and not merely escaped. A link added to the page template would fail here too.
  EXPECT_EQ(html.find("http://"), std::string::npos);
  EXPECT_EQ(html.find("https://"), std::string::npos) << "nothing is fetched";
  EXPECT_NE(html.find("default-src 'none'"), std::string::npos);
  EXPECT_NE(html.find("src=\"data:image/jpeg;base64,AAAA\""), std::string::npos);
  EXPECT_NE(html.find("Beagle <b>2</b>"), std::string::npos) << "the summary counts breeds";
  EXPECT_NE(html.find("Pug <b>2</b>"), std::string::npos);
  // The sort key has four decimals, so confidences written this way compare without the percent
  // sign or rounding of the text shown.
  EXPECT_NE(html.find("data-sort=\"0.9000\""), std::string::npos) << "confidence sorts as a number";
  EXPECT_NE(html.find("heat map: maps/c-0123456789ab.png"), std::string::npos) << "a heat map traces back to its photo";
}

TEST(OutputFile, AppearsWholeOnCommitAndLeavesTheEarlierFileOtherwise) {
  TemporaryHome home;
  fs::path report = home.path() / "report.csv";
  write(report, "earlier\n");
  {
    auto file = OutputFile::create(report);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->write("half"));
  }  // dropped: as a crash would leave it
  // One entry means that the report stands alone in the folder. A temporary left under whatever
  // name would raise the count, so the test need not know how it is named.
  EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 1)
      << "no temporary file left";
  std::ifstream earlier(report);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "earlier\n");

  auto file = OutputFile::create(report);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->write("new\n"));
  ASSERT_TRUE(file->commit());
  std::ifstream now(report);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(now), {}), "new\n");

  EXPECT_FALSE(OutputFile::create(home.path())) << "a folder is not replaced";
  {
    // The first file is still open and uncommitted when the second is created, which stands in for
    // a run that was killed halfway. The second must not be refused because of it.
    auto killed = OutputFile::create(report);
    ASSERT_TRUE(killed);
    ASSERT_TRUE(killed->write("half"));
    ASSERT_TRUE(OutputFile::create(report)) << "a later write takes over what a killed one left";
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 1);
  // The folder of the report has to exist already; a missing one is an error and is not created.
  EXPECT_FALSE(OutputFile::create(home.path() / "missing" / "r.csv"));
}

// What identify writes besides its answers, and what it reads: the report
// that keeps every finished row through a kill, the heat maps that never
// replace a user's file, the keys that find a photo again, and reads that
// stop at a ceiling.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BoundedRead.h"
#include "HeatMapFile.h"
#include "PhotoKey.h"
#include "ReportFile.h"
#include "ReportWriter.h"
#include "TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

// Parent folders are created first, so a test can name a nested path straight away. The stream is
// a temporary: it is flushed and closed at the end of the statement, so the bytes are in the file
// when the helper returns. Existing content is replaced.
void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, so a missing report fails the comparison
// with its expected rows instead of throwing.
std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The iteration order of a folder is unspecified, so the names are sorted to compare with a fixed
// list. Dot files are included, which is how a leftover ".dogs.jsonl.unfinished" shows up.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string jsonRow(const std::string& uri, const char* answer = "\"dog\":true,\"error\":null") {
  return "{\"file\":\"" + uri.substr(7) + "\"," + answer + ",\"uri\":\"" + uri + "\"}\n";
}

// Runs `body` in a child process that then dies of SIGKILL, as under the
// OOM killer: no destructor, no flush, no atexit.
void inAProcessKilledAfterwards(const std::function<void()>& body) {
  // The child works on a copy of the memory, so whatever the body changes there is lost to the
  // parent. Only what reached the file system can be checked afterwards.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    body();
    ::kill(::getpid(), SIGKILL);
    ::_exit(99);
  }
  // A body that leaves through _exit has an exit status and no signal, so the last assertion also
  // reports a child that gave up early. The helper returns void because ASSERT macros return from
  // the function they stand in.
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was killed";
}

// The home must stay declared before the report, whose initializer calls home.path(); members are
// initialized in order of declaration. The report is only a path here, and no file exists until a
// test makes one.
class ReportWriterTest : public ::testing::Test {
 protected:
  TemporaryHome home;
  fs::path report = home.path() / "dogs.jsonl";
};

}  // namespace

TEST_F(ReportWriterTest, RowsWrittenBeforeAKillMinusNineAreTakenUpByTheNextResumedRun) {
  write(report, jsonRow("file:///p/old.jpg"));
  inAProcessKilledAfterwards([&] {
    // The child starts without resume although a report exists. Its rows must still be found
    // together with the old report's row by the later run that does resume.
    auto writer = ReportWriter::open(report.string(), ReportFormat::jsonl, "", false);
    // Leaving here avoids the SIGKILL, so a writer that fails to open fails the test in the helper
    // instead of passing as a kill.
    if (!writer) ::_exit(1);
    (void)writer->write(jsonRow("file:///p/1.jpg"), "file:///p/1.jpg");
    (void)writer->write(jsonRow("file:///p/2.jpg"), "file:///p/2.jpg");
    // Half a row, as a power cut in the middle of a write leaves one.
    (void)writer->write("{\"file\":\"/p/3.j", "file:///p/3.jpg");
  });
  EXPECT_EQ(read(report), jsonRow("file:///p/old.jpg")) << "the report itself is never touched before the end";

  auto resumed = ReportWriter::open(report.string(), ReportFormat::jsonl, "", true);
  ASSERT_TRUE(resumed) << resumed.error().message;
  // Both sources count as done: the old report and the rows the killed child left. The half row of
  // 3.jpg does not, so that photo is still to be written.
  EXPECT_EQ(resumed->done(), (std::set<std::string>{"file:///p/old.jpg", "file:///p/1.jpg", "file:///p/2.jpg"}));
  ASSERT_TRUE(resumed->write(jsonRow("file:///p/3.jpg"), "file:///p/3.jpg"));
  ASSERT_TRUE(resumed->finish());
  // The order is old report, rescued rows, new row. The full comparison also proves that the torn
  // bytes of 3.jpg were dropped, since they would otherwise run into the row written after them.
  EXPECT_EQ(read(report), jsonRow("file:///p/old.jpg") + jsonRow("file:///p/1.jpg") + jsonRow("file:///p/2.jpg") +
                              jsonRow("file:///p/3.jpg"));
  EXPECT_EQ(namesIn(home.path()), std::vector<std::string>{"dogs.jsonl"}) << "nothing left beside the report";
}

TEST_F(ReportWriterTest, ARunWithoutResumeStartsAfreshAndLeavesNoStrayFile) {
  inAProcessKilledAfterwards([&] {
    auto writer = ReportWriter::open(report.string(), ReportFormat::jsonl, "", false);
    if (writer) (void)writer->write(jsonRow("file:///p/1.jpg"), "file:///p/1.jpg");
  });
  // The killed run never reached finish(), so there is no dogs.jsonl yet, only the hidden file
  // that collects its rows beside it.
  EXPECT_EQ(namesIn(home.path()), std::vector<std::string>{".dogs.jsonl.unfinished"});

  // Opened without resume, the writer must ignore the row of 1.jpg that the killed run left:
  // done() is empty and the finished report holds 2.jpg alone.
  auto again = ReportWriter::open(report.string(), ReportFormat::jsonl, "", false);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->done().empty());
  ASSERT_TRUE(again->write(jsonRow("file:///p/2.jpg"), "file:///p/2.jpg"));
  ASSERT_TRUE(again->finish());
  EXPECT_EQ(read(report), jsonRow("file:///p/2.jpg"));
  EXPECT_EQ(namesIn(home.path()), std::vector<std::string>{"dogs.jsonl"});
}

TEST_F(ReportWriterTest, ResumingRetriesFailedPhotosAndKeepsEachPhotoOnceWithTheCsvHeaderOnce) {
  fs::path csv = home.path() / "dogs.csv";
  const std::string header = "file,dog,name,identifier,confidence,breeds,error,heatmap,uri\n";
  // Both rows have the header's nine columns. The row of a.jpg leaves the error column empty and
  // counts as done; that of b.jpg carries "cannot be opened" there, which is what makes it a photo
  // to retry.
  write(csv, header + "/p/a.jpg,true,Beagle,beagle,0.9,,,,file:///p/a.jpg\n" +
                 "/p/b.jpg,false,,,,,cannot be opened,,file:///p/b.jpg\n");
  auto writer = ReportWriter::open(csv.string(), ReportFormat::csv, header, true);
  ASSERT_TRUE(writer) << writer.error().message;
  EXPECT_EQ(writer->done(), std::set<std::string>{"file:///p/a.jpg"}) << "the failed photo is tried again";
  ASSERT_TRUE(writer->write("/p/b.jpg,true,Pug,pug,0.8,,,,file:///p/b.jpg\n", "file:///p/b.jpg"));
  ASSERT_TRUE(writer->finish());
  // The new row of b.jpg takes the place of its failed one, so the photo appears once, and the
  // header passed to open() is not written a second time.
  EXPECT_EQ(read(csv), header + "/p/a.jpg,true,Beagle,beagle,0.9,,,,file:///p/a.jpg\n" +
                           "/p/b.jpg,true,Pug,pug,0.8,,,,file:///p/b.jpg\n");
}

TEST_F(ReportWriterTest, TwoRunsOnOneReportNeverMixTheirRows) {
  auto first = ReportWriter::open(report.string(), ReportFormat::jsonl, "", false);
  ASSERT_TRUE(first);
  // The first writer is still alive and unfinished, which is what makes this open fail. Asking to
  // resume must not get round that, or the second run would take up rows still being written.
  auto second = ReportWriter::open(report.string(), ReportFormat::jsonl, "", true);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().message, report.string() + ": another woofsy-cli identify is writing this report right now");
  ASSERT_TRUE(first->write(jsonRow("file:///p/1.jpg"), "file:///p/1.jpg"));
  ASSERT_TRUE(first->finish());
  EXPECT_EQ(read(report), jsonRow("file:///p/1.jpg"));
}

TEST_F(ReportWriterTest, AReportThatIsNoReportOfOursIsNeitherResumedNorTouched) {
  // The text is not a JSONL row, so resuming has nothing it can recognise. The checks below want
  // an error, the same bytes and no side file left behind.
  write(report, "Dear diary,\n");
  auto writer = ReportWriter::open(report.string(), ReportFormat::jsonl, "", true);
  ASSERT_FALSE(writer);
  EXPECT_EQ(writer.error().message,
            report.string() + ": it is not a JSONL report of woofsy-cli identify; not resumed, left as it is");
  EXPECT_EQ(read(report), "Dear diary,\n");
  EXPECT_EQ(namesIn(home.path()), std::vector<std::string>{"dogs.jsonl"});
}

TEST_F(ReportWriterTest, ARerunNeverWidensWhoMayReadTheReport) {
  write(report, jsonRow("file:///p/1.jpg"));
  ASSERT_EQ(::chmod(report.c_str(), 0600), 0);
  // The mask is fixed so the modes expected below do not depend on the shell that runs the tests:
  // a new file asked for with 0666 becomes 0666 & ~022 = 0644.
  const mode_t mask = ::umask(022);
  // Both ways of finishing replace an existing report, so each must carry over its 0600 rather
  // than take the 0644 the mask would give a new file.
  for (bool resume : {true, false}) {
    auto writer = ReportWriter::open(report.string(), ReportFormat::jsonl, "", resume);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->write(jsonRow("file:///p/2.jpg"), "file:///p/2.jpg"));
    ASSERT_TRUE(writer->finish());
    struct stat status {};
    ASSERT_EQ(::stat(report.c_str(), &status), 0);
    // The mask 0777 strips the file type bits from st_mode and leaves the permissions.
    EXPECT_EQ(status.st_mode & 0777, 0600u) << (resume ? "resumed" : "rerun");
  }
  fs::path fresh = home.path() / "fresh.jsonl";
  auto writer = ReportWriter::open(fresh.string(), ReportFormat::jsonl, "", false);
  ASSERT_TRUE(writer);
  // Finishing without a single row still creates the report, so there is a file whose mode can be
  // read.
  ASSERT_TRUE(writer->finish());
  struct stat status {};
  ASSERT_EQ(::stat(fresh.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u) << "a new report is as readable as any new file";
  ::umask(mask);
}

TEST(PhotoKey, TheKeyOfAPhotoIsItsCanonicalPathKeptByteForByte) {
  TemporaryHome home;
  fs::path folder = home.path() / "lib";
  fs::create_directories(folder / "sub");
  write(folder / "a.jpg", "x");
  fs::create_symlink(folder, home.path() / "link");
  // The expected key goes through fs::canonical because the temporary home may itself lie behind a
  // symbolic link.
  const std::string canonical = fs::canonical(folder / "a.jpg").string();
  for (const std::string& spelling : {(folder / "a.jpg").string(), (folder / "sub" / ".." / "a.jpg").string(),
                                      (home.path() / "link" / "a.jpg").string()}) {
    EXPECT_EQ(photoKey(spelling), canonical) << spelling;
  }
  // Neither "gone" nor b.jpg exists, so the key cannot depend on the file being there:
  // "lib/gone/../b.jpg" must still collapse to "lib/b.jpg".
  EXPECT_EQ(photoKey((folder / "gone" / ".." / "b.jpg").string()), (folder / "b.jpg").string())
      << "a missing photo still gets an absolute key";

  struct Case {
    std::string path;
    std::string uri;
  };
  // Slashes stay, while a space, a percent sign, a newline, "#", "?" and bytes above ASCII become
  // escapes. The bytes FF and FE are not valid UTF-8 and must stay apart, or two photos would
  // share a key. The Schäfer literal is split because "f" and "e" are hex digits and would be read
  // into the escape before them.
  const std::vector<Case> cases = {
      {"/home/me/Dogs/rex.jpg", "file:///home/me/Dogs/rex.jpg"},
      {"/a b/100%.jpg", "file:///a%20b/100%25.jpg"},
      {"/bad\xFF.jpg", "file:///bad%FF.jpg"},
      {"/bad\xFE.jpg", "file:///bad%FE.jpg"},
      {"/line\nend#?.jpg", "file:///line%0Aend%23%3F.jpg"},
      {"/Sch\xC3\xA4" "fer.jpg", "file:///Sch%C3%A4fer.jpg"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fileUri(c.path), c.uri);
    EXPECT_EQ(pathOfFileUri(c.uri), c.path) << "round trip of " << c.uri;
  }
  // The refusals are another scheme, a host before the path, an escape cut short and an escape
  // whose digits are not hexadecimal.
  for (const char* notOurs : {"http://x/a.jpg", "file://host/a.jpg", "file:///a%2", "file:///a%zz"}) {
    EXPECT_FALSE(pathOfFileUri(notOurs)) << notOurs;
  }
}

TEST(HeatMapFile, NamesAreStableAndAUsersOwnFileIsNeverReplaced) {
  TemporaryHome home;
  // Both photos are called rex.jpg and differ only in their folder, so a heat map name built from
  // the file name alone would clash.
  PhotoEntry rex{"photos/rex.jpg", std::nullopt, "file:///home/me/photos/rex.jpg"};
  PhotoEntry otherRex{"old/rex.jpg", std::nullopt, "file:///home/me/old/rex.jpg"};
  const std::string name = HeatMapFile::pathFor("maps", rex);
  EXPECT_EQ(name, HeatMapFile::pathFor("maps", rex)) << "every run names it alike";
  // The length 25 is 9 for "maps/rex-", 12 for the part that tells photos apart and 4 for ".png".
  EXPECT_TRUE(name.starts_with("maps/rex-") && name.ends_with(".png") && name.size() == 25) << name;
  EXPECT_NE(name, HeatMapFile::pathFor("maps", otherRex));
  EXPECT_EQ(HeatMapFile::pathFor("maps", PhotoEntry{"-", std::nullopt, "-"}), "maps/standard-input.png");

  // A tiny PNG: signature and a header chunk are all the marks need.
  const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + std::string("\0\0\0\x0DIHDR", 8) +
                          std::string(13, '\1') + std::string(4, '\0') + std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
  const std::vector<std::uint8_t> bytes(png.begin(), png.end());
  fs::path file = home.path() / "rex.png";
  EXPECT_TRUE(HeatMapFile::mayReplace(file, rex.uri)) << "nothing there yet";

  write(file, png);  // the user's own picture
  // The file is a well-formed start of a PNG with the right name, yet it carries no mark, and that
  // alone must be enough to refuse it.
  auto refused = HeatMapFile::mayReplace(file, rex.uri);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message,
            file.string() + " exists and is not a heat map Woofsy wrote; left alone, no heat map written");

  const auto marked = HeatMapFile::marked(bytes, rex.uri);
  write(file, std::string(marked.begin(), marked.end()));
  EXPECT_TRUE(HeatMapFile::mayReplace(file, rex.uri)) << "our own heat map of this photo";
  // The file is the one accepted just above. Only the URI differs, so the mark must hold the
  // photo's URI and not merely say who wrote the file.
  EXPECT_FALSE(HeatMapFile::mayReplace(file, otherRex.uri)) << "another photo's heat map is not this one's";
  fs::remove(file);
  fs::create_directory(file);
  EXPECT_FALSE(HeatMapFile::mayReplace(file, rex.uri)) << "a folder of that name";
}

// A folder walked again after a run with --heatmap inside it (or on it)
// holds that run's heat maps: they are the program's own, not photos, and
// reading them would give heat maps of heat maps and sidecars beside them.
// Named on the command line, a file is still tried.
TEST(HeatMapFile, AFolderWalkedAgainLeavesOutTheHeatMapsWritten) {
  TemporaryHome home;
  const fs::path library = home.path() / "library";
  // The explicit lengths keep the NUL bytes, at which a string built from a bare literal would
  // end.
  const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + std::string("\0\0\0\x0DIHDR", 8) +
                          std::string(13, '\1') + std::string(4, '\0') + std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
  const auto marked = HeatMapFile::marked(std::vector<std::uint8_t>(png.begin(), png.end()), "file:///rex.jpg");
  write(library / "rex.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(20, 'j'));
  write(library / "drawing.png", png);  // the user's own
  // One heat map lies in a subfolder and the next one beside the photos, so the walk has to leave
  // them out at both depths.
  write(library / "maps" / "rex-1f2e3d4c5b6a.png", std::string(marked.begin(), marked.end()));
  write(library / "rex-0a1b2c3d4e5f.png", std::string(marked.begin(), marked.end()));

  auto paths = [](const std::vector<PhotoEntry>& entries) {
    std::vector<std::string> list;
    for (const auto& entry : entries) list.push_back(entry.path);
    return list;
  };
  const std::string l = library.string();
  EXPECT_EQ(paths(expandPhotoItems({l}, HeatMapFile::isMarked)),
            (std::vector<std::string>{l + "/drawing.png", l + "/rex.jpg"}));
  // The predicate applies to files found by walking. An item that names the file itself gets past
  // it, although the file is marked.
  EXPECT_EQ(paths(expandPhotoItems({l + "/rex-0a1b2c3d4e5f.png"}, HeatMapFile::isMarked)),
            (std::vector<std::string>{l + "/rex-0a1b2c3d4e5f.png"}));
  // The four are rex.jpg, drawing.png and the two heat maps.
  EXPECT_EQ(expandPhotoItems({l}).size(), 4u) << "without the check every PNG is a photo";
}

TEST(BoundedRead, RefusesWhatIsNoFileOrTooLargeBeforeHoldingIt) {
  TemporaryHome home;
  fs::path fifo = home.path() / "fifo";
  // Opening a FIFO for reading blocks until a writer comes, and none ever does here. A reader that
  // opened it plainly would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  write(home.path() / "big", std::string(2048, 'x'));
  struct Case {
    fs::path path;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"/dev/zero", "/dev/zero: is not a regular file (a FIFO, device or socket)"},
      {fifo, fifo.string() + ": is not a regular file (a FIFO, device or socket)"},
      {home.path(), home.path().string() + ": is a folder, not a list"},
      {home.path() / "big", (home.path() / "big").string() + ": more than 1024 bytes, too large for a list"},
  };
  for (const auto& c : cases) {
    auto read = readWholeFile(c.path, 1024, "a list");
    ASSERT_FALSE(read) << c.path;
    EXPECT_EQ(read.error().message, c.message);
  }
  // The same 2048 bytes pass under a ceiling of 4096, so it was the limit of 1024 that refused
  // them above.
  EXPECT_EQ(readWholeFile(home.path() / "big", 4096, "a list").value(), std::string(2048, 'x'));

  int zero = ::open("/dev/zero", O_RDONLY);
  ASSERT_GE(zero, 0);
  auto endless = readWholeStream(zero, 1024, "a photo");
  ::close(zero);
  ASSERT_FALSE(endless);
  EXPECT_EQ(endless.error().message, "standard input: is a device, not a photo");

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // The qualified name picks the system call, not the helper above. The 3000 bytes fit into a
  // Linux pipe's buffer, so the write returns although nobody is reading yet.
  ASSERT_EQ(::write(ends[1], std::string(3000, 'p').data(), 3000), 3000);
  ::close(ends[1]);
  auto piped = readWholeStream(ends[0], 1024, "a photo");
  ::close(ends[0]);
  ASSERT_FALSE(piped);
  // Unlike a FIFO given as a path, a pipe is accepted as a stream. It is refused only because 3000
  // bytes exceed the ceiling of 1024.
  EXPECT_EQ(piped.error().kind, Error::Kind::tooLarge);
}

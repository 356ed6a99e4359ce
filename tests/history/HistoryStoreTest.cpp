// The history store on real SQLite files: what it keeps, its bound, damaged
// and unusable files, and readers in other processes' shoes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "ConsoleCapture.h"
#include "HistoryStore.h"
#include "TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

// The tests open a store on a file in a temporary home, add entries built by entryAt, and compare
// what the store lists or returns with what went in. Store calls hand back a result to be checked
// or unwrapped first, so a failed call and a missing entry can be told apart. Damage is done to
// the file before the store under test is created on it. One test looks at the file through SQLite
// itself, and the last runs a writer and two readers on separate stores that share only the file.
HistoryEntry entryAt(std::int64_t time, std::vector<Pupkin> breeds = {{"beagle", 0.82}, {"harrier", 0.1}}) {
  HistoryEntry entry;
  entry.time = time;
  entry.breeds = std::move(breeds);
  entry.thumbnail = {0xFF, 0xD8, 0xFF, 0xD9};
  return entry;
}

std::vector<std::int64_t> ids(const std::vector<HistoryEntry>& entries) {
  std::vector<std::int64_t> list;
  for (const auto& entry : entries) list.push_back(entry.id);
  return list;
}

// Matches on the file name alone, not the folder. The directory order is unspecified, so callers
// look at the number of hits, or at the one hit.
std::vector<fs::path> filesBeside(const fs::path& file, const std::string& containing) {
  std::vector<fs::path> found;
  for (const auto& item : fs::directory_iterator(file.parent_path())) {
    if (item.path().filename().string().find(containing) != std::string::npos) found.push_back(item.path());
  }
  return found;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class HistoryStoreTest : public ::testing::Test {
 protected:
  fs::path file() const { return home.path() / "history.sqlite"; }
  TemporaryHome home;
  ConsoleCapture console;
};

TEST_F(HistoryStoreTest, KeepsEveryFieldAndListsNewestFirstWithoutThumbnails) {
  HistoryStore store(file());
  HistoryEntry photo = entryAt(2000, {{"a", 0.3}, {"b", 0.2}, {"c", 0.2}, {"d", 0.1}, {"e", 0.1}, {"f", 0.05}});
  // The comma, blank and quotes in the path must come back unchanged.
  photo.source = ScanSource::photo("/somewhere/else/My dog, \"Rex\".jpg");
  photo.mixed = true;
  photo.correction = HistoryCorrection{};  // "Mixed / don't know"
  HistoryEntry camera = entryAt(1000);
  camera.correction = HistoryCorrection{"harrier"};
  HistoryEntry plain = entryAt(3000);

  auto cameraId = store.add(camera);
  auto photoId = store.add(photo);
  auto plainId = store.add(plain);
  ASSERT_TRUE(cameraId && photoId && plainId);

  auto listed = store.entries();
  ASSERT_TRUE(listed) << listed.error().message;
  EXPECT_EQ(ids(*listed), (std::vector<std::int64_t>{*plainId, *photoId, *cameraId}));
  for (const auto& entry : *listed) EXPECT_TRUE(entry.thumbnail.empty()) << "listings leave thumbnails out";

  const HistoryEntry& keptPhoto = (*listed)[1];
  EXPECT_EQ(keptPhoto.time, 2000);
  EXPECT_EQ(keptPhoto.source, ScanSource({ScanSource::Kind::photo, "/somewhere/else/My dog, \"Rex\".jpg"}));
  EXPECT_TRUE(keptPhoto.mixed);
  // Six breeds went in, so "f" at 0.05 is the one dropped. This is an ASSERT because the next
  // check reads index 4.
  ASSERT_EQ(keptPhoto.breeds.size(), 5u) << "five breeds at most";
  EXPECT_EQ(keptPhoto.breeds[4], (Pupkin{"e", 0.1}));
  EXPECT_EQ(keptPhoto.correction, HistoryCorrection{});
  EXPECT_EQ((*listed)[2].correction, HistoryCorrection{"harrier"});
  EXPECT_EQ((*listed)[2].source, ScanSource::camera());
  EXPECT_FALSE((*listed)[0].correction);

  // Two layers: the outer result says whether the read worked, the inner optional whether the ID
  // exists. Both must hold before the entry is read.
  auto one = store.entry(*photoId);
  ASSERT_TRUE(one && *one);
  EXPECT_EQ((*one)->thumbnail, photo.thumbnail);
  EXPECT_EQ((*one)->breeds, keptPhoto.breeds);
}

TEST_F(HistoryStoreTest, CorrectionsDeletionsAndUnknownIds) {
  HistoryStore store(file());
  auto first = *store.add(entryAt(1));
  auto second = *store.add(entryAt(2));

  EXPECT_TRUE(*store.setCorrection(first, HistoryCorrection{"harrier"}));
  EXPECT_EQ((*store.entry(first))->correction, HistoryCorrection{"harrier"});
  // A correction without a breed is not the same as no correction. This one is stored and read
  // back as present but empty; the nullopt passed two lines on takes the correction away.
  EXPECT_TRUE(*store.setCorrection(first, HistoryCorrection{std::nullopt}));
  EXPECT_EQ((*store.entry(first))->correction, HistoryCorrection{std::nullopt});
  EXPECT_TRUE(*store.setCorrection(first, std::nullopt));
  EXPECT_FALSE((*store.entry(first))->correction);

  // An unknown ID is no failure: the call succeeds and its value is false, or an empty optional
  // for entry().
  EXPECT_FALSE(*store.setCorrection(999, HistoryCorrection{"pug"}));
  EXPECT_FALSE(*store.remove(999));
  EXPECT_FALSE(store.entry(999)->has_value());

  EXPECT_TRUE(*store.remove(first));
  EXPECT_EQ(ids(*store.entries()), std::vector<std::int64_t>{second});
  ASSERT_TRUE(store.removeAll());
  EXPECT_EQ(*store.count(), 0u);
  // A number once given out is never given again, so deleting by id after
  // a clear cannot hit a newer scan.
  EXPECT_GT(*store.add(entryAt(3)), second);
}

TEST_F(HistoryStoreTest, IsBoundedAndTheOldestGoFirst) {
  HistoryStore store(file(), 3);
  std::vector<std::int64_t> added;
  // Times out of order: the oldest by time leave, not the first added.
  for (std::int64_t time : {50, 10, 40, 30, 20}) added.push_back(*store.add(entryAt(time)));
  auto listed = *store.entries();
  std::vector<std::int64_t> times;
  for (const auto& entry : listed) times.push_back(entry.time);
  // With a bound of 3, the 10 and the 20 are gone although 20 was added last. Dropping by
  // insertion order would have left 40, 30 and 20.
  EXPECT_EQ(times, (std::vector<std::int64_t>{50, 40, 30}));
  EXPECT_EQ(*store.count(), 3u);
}

TEST_F(HistoryStoreTest, KeepsItsDataAcrossReopening) {
  std::int64_t id;
  {
    // The inner block closes the first store, so the second can only know the entry from the file.
    HistoryStore store(file());
    id = *store.add(entryAt(7));
  }
  HistoryStore reopened(file());
  EXPECT_EQ(ids(*reopened.entries()), std::vector<std::int64_t>{id});
  // Written as the settings store is.
  sqlite3* db = nullptr;
  // WAL mode is recorded in the database file, so a plain connection that sets nothing itself
  // still reports it.
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* mode = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode;", -1, &mode, nullptr);
  ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
  // The text pointer dies with the statement, hence the comparison first. The statement in turn
  // must be finalized before sqlite3_close, which refuses while one is open.
  sqlite3_finalize(mode);
  sqlite3_close(db);
}

struct DamageCase {
  const char* name;
  // Gets a path where no file exists yet and has to leave an unusable one there.
  std::function<void(const fs::path&)> damage;
};

// GoogleTest finds this by the argument's namespace and uses it to show the parameter in messages,
// instead of dumping the struct's bytes.
void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

class DamagedHistoryStore : public HistoryStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedHistoryStore, IsMovedAsideAndAFreshOneStarts) {
  GetParam().damage(file());
  // Read before the store is created, since the store moves the file away.
  std::string before = contents(file());

  HistoryStore store(file());
  auto id = store.add(entryAt(1));
  ASSERT_TRUE(id) << id.error().message;
  EXPECT_EQ(store.entries()->size(), 1u);

  auto aside = filesBeside(file(), ".corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(contents(aside[0]), before) << "the unreadable file is kept as it was";
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_NE(console.lines()[0].find("moved it to " + aside[0].string()), std::string::npos) << console.lines()[0];
}

const DamageCase kDamages[] = {
    {"text file", [](const fs::path& file) { std::ofstream(file) << "my dogs: Rex, Bella\n"; }},
    {"pages overwritten",
     [](const fs::path& file) {
       {
         // The block closes the store before the file is read back. Closing the last connection
         // moves the WAL's content into the main file, so the noise covers the entries too.
         HistoryStore store(file);
         // ASSERT_TRUE returns from this lambda only, not from the test that calls it.
         for (int i = 0; i < 40; ++i) ASSERT_TRUE(store.add(entryAt(i)));
       }
       // Everything after the 100-byte header becomes noise.
       std::string bytes = contents(file);
       // The noise is the same on every run: the cast keeps the low eight bits, so byte 100
       // becomes 3107 mod 256 = 35.
       for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + 7);
       std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
     }},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedHistoryStore, ::testing::ValuesIn(kDamages), [](const auto& info) {
  std::string name = info.param.name;
  // GoogleTest allows only letters, digits and underscores here, so "text file" runs as
  // "text_file".
  for (char& c : name) if (c == ' ') c = '_';
  return name;
});

TEST_F(HistoryStoreTest, AStoreThatCannotBeOpenedFailsEachCallWithTheReasonAndRecovers) {
  // A folder where the file should be: no one, not even root, can open it.
  fs::create_directories(file());
  HistoryStore store(file());
  auto id = store.add(entryAt(1));
  ASSERT_FALSE(id);
  EXPECT_EQ(id.error().kind, Error::Kind::cannotOpen);
  EXPECT_NE(id.error().message.find(file().string()), std::string::npos) << id.error().message;
  EXPECT_FALSE(store.entries());
  EXPECT_TRUE(filesBeside(file(), ".corrupt-").empty()) << "nothing damaged, nothing moved";

  // The same store object is used again: a failed open must not stick to it.
  fs::remove(file());
  EXPECT_TRUE(store.add(entryAt(2))) << "the next call tries again";
}

TEST_F(HistoryStoreTest, AReadOnlyFolderFailsWritesWithoutLosingWhatIsThere) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  fs::path folder = home.path() / "locked";
  fs::create_directories(folder);
  // The temporary store closes at the end of this statement, before the folder is locked.
  ASSERT_TRUE(HistoryStore(folder / "history.sqlite").add(entryAt(1)));
  // Without write permission the folder can still be entered and listed, but no file can be
  // created in it, such as the ones SQLite keeps beside a WAL database.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  HistoryStore store(folder / "history.sqlite");
  auto id = store.add(entryAt(2));
  // Unlocked before the checks, so the count below can open the store and the folder can be
  // removed.
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_FALSE(id);
  EXPECT_EQ(HistoryStore(folder / "history.sqlite").count().value(), 1u);
}

TEST_F(HistoryStoreTest, ReadersInOtherConnectionsSeeWholeEntriesWhileOneWrites) {
  constexpr int kWrites = 60;
  std::atomic<bool> writing{true};
  std::atomic<int> failures{0};
  std::thread writer([&] {
    HistoryStore store(file(), 25);
    for (int i = 0; i < kWrites; ++i) {
      // Time and breed name carry the same number, which lets a reader notice an entry put
      // together from two writes.
      if (!store.add(entryAt(i, {{"breed" + std::to_string(i), 0.9}}))) ++failures;
    }
    writing = false;
  });
  auto read = [&] {
    HistoryStore store(file(), 25);
    // Each reader has a store of its own and reads until the writer clears the flag. A failed read
    // is counted and the loop goes on.
    while (writing) {
      auto listed = store.entries();
      if (!listed) {
        ++failures;
        continue;
      }
      for (const auto& entry : *listed) {
        // Every entry whole: its breed belongs to its time.
        if (entry.breeds.size() != 1 || entry.breeds[0].identifier != "breed" + std::to_string(entry.time)) ++failures;
      }
      if (listed->size() > 25) ++failures;
    }
  };
  std::thread firstReader(read);
  std::thread secondReader(read);
  // The writer is joined first because its last act, clearing the flag, is what ends the readers.
  writer.join();
  firstReader.join();
  secondReader.join();
  EXPECT_EQ(failures, 0);
  // 60 writes against a bound of 25 leave exactly 25.
  EXPECT_EQ(*HistoryStore(file()).count(), 25u);
}

}  // namespace

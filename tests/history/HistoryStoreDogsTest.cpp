// The history store's scans of several dogs: every dog kept and corrected on
// its own, gone with its scan whoever deletes it, and stores of the earlier
// version (one dog a scan) opened without losing a scan.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "HistoryStore.h"
#include "TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

// The store as the first version made it, word for word.
constexpr const char* kVersionOneSchema =
    "PRAGMA journal_mode = WAL;"
    "CREATE TABLE entries ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  time INTEGER NOT NULL,"
    "  source TEXT NOT NULL,"
    "  file_name TEXT NOT NULL DEFAULT '',"
    "  verdict TEXT NOT NULL,"
    "  breeds TEXT NOT NULL,"
    "  corrected INTEGER NOT NULL DEFAULT 0,"
    "  correction TEXT,"
    "  thumbnail BLOB);"
    "CREATE INDEX entries_by_time ON entries (time DESC, id DESC);"
    "PRAGMA user_version = 1;";

HistoryEntry threeDogs() {
  HistoryEntry entry;
  entry.time = 5000;
  entry.source = ScanSource::photo("/photos/beach.jpg");
  entry.breeds = {{"dalmatian", 0.97}, {"pointer", 0.01}};
  entry.thumbnail = {0xFF, 0xD8, 0xFF, 0xD9};
  entry.box = HistoryBox{0.02, 0.2, 0.38, 0.6};
  entry.otherDogs = {
      {HistoryBox{0.6, 0.25, 0.38, 0.5}, {{"rottweiler", 0.9}, {"doberman", 0.05}}, false, std::nullopt},
      {HistoryBox{0.4, 0.1, 0.1, 0.1}, {{"beagle", 0.4}, {"harrier", 0.3}}, true, HistoryCorrection{"basset"}},
  };
  return entry;
}

// Runs `sql` on the file in a connection of its own, as another program (or
// an earlier version of this one) would; the first column of the last row.
std::string sqlOn(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string answer;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int columns, char** values, char**) {
          if (columns > 0) *static_cast<std::string*>(out) = values[0] ? values[0] : "NULL";
          return 0;
        },
        &answer, nullptr);
  }
  sqlite3_close(db);
  return answer;
}

class HistoryStoreDogs : public ::testing::Test {
 protected:
  fs::path file() const { return home.path() / "history.sqlite"; }
  TemporaryHome home;
};

TEST_F(HistoryStoreDogs, KeepsEveryDogWhereItStandsAndCorrectsEachOnItsOwn) {
  HistoryStore store(file());
  const HistoryEntry kept = threeDogs();
  auto id = *store.add(kept);
  HistoryEntry one;
  one.time = 6000;
  one.breeds = {{"pug", 0.9}};
  auto single = *store.add(one);

  auto listed = *store.entries();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_FALSE(listed[0].box) << "a scan of one dog keeps no boxes";
  EXPECT_TRUE(listed[0].otherDogs.empty());
  const HistoryEntry& several = listed[1];
  EXPECT_EQ(several.breeds, kept.breeds) << "the first dog stays the entry's own";
  EXPECT_EQ(several.box, kept.box);
  EXPECT_EQ(several.otherDogs, kept.otherDogs) << "in their order, each with its verdict and correction";
  EXPECT_EQ(several.dogCount(), 3u);
  EXPECT_EQ((*store.entry(id))->otherDogs, kept.otherDogs);

  EXPECT_TRUE(*store.setCorrection(id, HistoryCorrection{"boxer"}, 1));
  EXPECT_TRUE(*store.setCorrection(id, std::nullopt, 2));
  auto corrected = **store.entry(id);
  EXPECT_FALSE(corrected.correction) << "the first dog is not the one corrected";
  EXPECT_EQ(corrected.otherDogs[0].correction, HistoryCorrection{"boxer"});
  EXPECT_FALSE(corrected.otherDogs[1].correction);
  EXPECT_FALSE(*store.setCorrection(id, HistoryCorrection{"boxer"}, 3)) << "no fourth dog";
  EXPECT_FALSE(*store.setCorrection(single, HistoryCorrection{"boxer"}, 1)) << "a scan of one dog has no second";
  EXPECT_FALSE((*store.entry(single))->correction);

  // Dogs found after the scan was kept take the place of what was there.
  EXPECT_TRUE(*store.setDogs(single, kept.box, {kept.otherDogs[0]}));
  EXPECT_EQ((*store.entry(single))->otherDogs, std::vector<HistoryDog>{kept.otherDogs[0]});
  EXPECT_TRUE(*store.setDogs(single, std::nullopt, {}));
  EXPECT_EQ((*store.entry(single))->dogCount(), 1u);
  EXPECT_FALSE(*store.setDogs(999, kept.box, kept.otherDogs));
}

TEST_F(HistoryStoreDogs, AScansDogsGoWithItWhoeverDeletesIt) {
  HistoryStore store(file(), 2);
  auto first = *store.add(threeDogs());
  auto second = *store.add(threeDogs());
  ASSERT_EQ(sqlOn(file(), "SELECT count(*) FROM dogs;"), "6");

  ASSERT_TRUE(*store.remove(first));
  EXPECT_EQ(sqlOn(file(), "SELECT count(*) FROM dogs WHERE entry_id = " + std::to_string(first) + ";"), "0");
  // An earlier version knows nothing of dogs and deletes the entry alone.
  sqlOn(file(), "DELETE FROM entries WHERE id = " + std::to_string(second) + ";");
  EXPECT_EQ(sqlOn(file(), "SELECT count(*) FROM dogs;"), "0");

  // The oldest that leave a full store take their dogs too.
  for (std::int64_t time : {1, 2, 3}) {
    HistoryEntry entry = threeDogs();
    entry.time = time;
    ASSERT_TRUE(store.add(entry));
  }
  EXPECT_EQ(sqlOn(file(), "SELECT count(*) FROM dogs;"), "6");
  ASSERT_TRUE(store.removeAll());
  EXPECT_EQ(sqlOn(file(), "SELECT count(*) FROM dogs;"), "0");
}

TEST_F(HistoryStoreDogs, AStoreOfTheEarlierVersionKeepsEveryScanAndTakesSeveralDogsFromThenOn) {
  sqlOn(file(), kVersionOneSchema);
  sqlOn(file(),
        "INSERT INTO entries (time, source, file_name, verdict, breeds, corrected, correction, thumbnail) VALUES "
        "(100, 'photo', '/photos/rex.jpg', 'single', '[{\"identifier\":\"beagle\",\"confidence\":0.82}]', 1, "
        "'harrier', x'FFD8FFD9'),"
        "(200, 'camera', '', 'mixed', '[{\"identifier\":\"pug\",\"confidence\":0.4}]', 0, NULL, NULL);");

  HistoryStore store(file());
  auto listed = store.entries();
  ASSERT_TRUE(listed) << listed.error().message;
  ASSERT_EQ(listed->size(), 2u);
  EXPECT_EQ((*listed)[0].breeds, (std::vector<Pupkin>{{"pug", 0.4}}));
  EXPECT_TRUE((*listed)[0].mixed);
  EXPECT_EQ((*listed)[1].source, ScanSource({ScanSource::Kind::photo, "/photos/rex.jpg"}));
  EXPECT_EQ((*listed)[1].correction, HistoryCorrection{"harrier"});
  EXPECT_EQ((*listed)[1].dogCount(), 1u);
  EXPECT_EQ((*store.entry((*listed)[1].id))->thumbnail, (std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xD9}));
  EXPECT_EQ(sqlOn(file(), "PRAGMA user_version;"), "2");

  auto several = store.add(threeDogs());
  ASSERT_TRUE(several) << several.error().message;
  EXPECT_EQ((*store.entry(*several))->otherDogs.size(), 2u);
  // What the first version reads of it: the first dog, as it always did.
  EXPECT_EQ(sqlOn(file(), "SELECT breeds FROM entries WHERE id = " + std::to_string(*several) + ";"),
            "[{\"confidence\":0.97,\"identifier\":\"dalmatian\"},{\"confidence\":0.01,\"identifier\":\"pointer\"}]");

  // Opened again: brought up to date once, nothing lost on the way.
  HistoryStore again(file());
  EXPECT_EQ(*again.count(), 3u);
  EXPECT_EQ((*again.entry(*several))->otherDogs, threeDogs().otherDogs);
}

}  // namespace

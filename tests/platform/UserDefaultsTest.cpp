/*
 * Tests a store of typed settings kept in an SQLite file, from single values up to damaged files
 * and access rights. A read takes the persisted value first, then a default registered on that
 * store object, then false, zero or none. Tests that need proof from the file close one store in
 * an inner block and open another on the same path. Each test has its own temporary home, so
 * nothing carries over between them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <limits>

#include <fstream>
#include <thread>

#include "AnalyticsClient.h"
#include "ConsoleCapture.h"
#include "TemporaryHome.h"
#include "UserDefaults.h"

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so each starts with a new home. file() only names
// the path; opening a store there creates the file.
class UserDefaultsTest : public ::testing::Test {
 protected:
  TemporaryHome home;
  fs::path file() const { return home.path() / "defaults.sqlite"; }
};

TEST_F(UserDefaultsTest, EveryKindOfValueSurvivesReopening) {
  {
    UserDefaults store(file());
    store.set(true, "bool");
    // Needs more than 32 bits, so a narrower integer on the way would show.
    store.set(std::int64_t{-9'000'000'000}, "int");
    store.set(2.5, "double");
    store.set("héllo", "text");
    // The zero in front and the 255 show that bytes are kept by length, not as text that ends at a
    // NUL.
    store.set(Data{0, 1, 2, 255}, "data");
  }
  UserDefaults reopened(file());
  EXPECT_TRUE(reopened.boolForKey("bool"));
  EXPECT_EQ(reopened.integerForKey("int"), -9'000'000'000);
  EXPECT_DOUBLE_EQ(reopened.doubleForKey("double"), 2.5);
  EXPECT_EQ(reopened.stringForKey("text"), "héllo");
  EXPECT_EQ(reopened.dataForKey("data"), (Data{0, 1, 2, 255}));
  EXPECT_EQ(reopened.object("int"), DefaultsValue(std::int64_t{-9'000'000'000}));
}

TEST_F(UserDefaultsTest, AbsentKeysReadAsFalseZeroAndNone) {
  UserDefaults store(file());
  EXPECT_FALSE(store.boolForKey("missing"));
  EXPECT_EQ(store.integerForKey("missing"), 0);
  EXPECT_EQ(store.stringForKey("missing"), std::nullopt);
  EXPECT_EQ(store.object("missing"), std::nullopt);
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAnswerUntilAValueIsPersistedAndAreNeverWritten) {
  {
    UserDefaults store(file());
    store.registerDefaults({{"SEND_USAGE_DATA", true}});
    EXPECT_TRUE(store.boolForKey("SEND_USAGE_DATA"));
    EXPECT_TRUE(store.persistedValues().empty());
  }
  {
    // Registered defaults live in the store object, so they have to be registered again after each
    // opening.
    UserDefaults store(file());
    EXPECT_FALSE(store.boolForKey("SEND_USAGE_DATA")) << "a registered default must not persist";
    store.registerDefaults({{"SEND_USAGE_DATA", true}});
    // A stored false must count as a value. If it were treated like an absent key, the registered
    // true would win.
    store.set(false, "SEND_USAGE_DATA");
    EXPECT_FALSE(store.boolForKey("SEND_USAGE_DATA"));
  }
  UserDefaults store(file());
  store.registerDefaults({{"SEND_USAGE_DATA", true}});
  EXPECT_FALSE(store.boolForKey("SEND_USAGE_DATA")) << "the persisted value overrides the default";
  store.removeObject("SEND_USAGE_DATA");
  EXPECT_TRUE(store.boolForKey("SEND_USAGE_DATA"));
}

// A number or a text that reads as one converts; anything else gives the same answer as an absent
// key. "twelve" therefore reads as 0, and only object() could tell it from a missing value.
TEST_F(UserDefaultsTest, ReadsConvertOnlyWhereTheMeaningIsPlain) {
  UserDefaults store(file());
  store.set(std::int64_t{1}, "one");
  store.set("true", "trueText");
  store.set("12", "numberText");
  store.set("twelve", "wordText");
  store.set(Data{1}, "data");
  EXPECT_TRUE(store.boolForKey("one"));
  EXPECT_TRUE(store.boolForKey("trueText"));
  EXPECT_EQ(store.integerForKey("numberText"), 12);
  EXPECT_EQ(store.integerForKey("wordText"), 0);
  EXPECT_FALSE(store.boolForKey("data"));
  EXPECT_EQ(store.dataForKey("numberText"), std::nullopt);
}

TEST_F(UserDefaultsTest, AFractionReadAsAWholeNumberIsCutAndHeldInRange) {
  UserDefaults store(file());
  struct Case {
    double stored;
    std::int64_t read;
  };
  // Cutting goes toward zero, so -2.9 gives -2, not -3. Converting a double outside the int64
  // range is undefined in C++, so 6.66667e21, far above about 9.22e18, has to be held to the limit
  // before the cast. NaN compares false with both limits and needs its own answer, 0.
  for (const auto& c : {Case{2.9, 2}, Case{-2.9, -2}, Case{6.66667e21, std::numeric_limits<std::int64_t>::max()},
                        Case{-1e300, std::numeric_limits<std::int64_t>::min()},
                        Case{std::numeric_limits<double>::infinity(), std::numeric_limits<std::int64_t>::max()},
                        Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
    store.set(c.stored, "fraction");
    EXPECT_EQ(store.integerForKey("fraction"), c.read) << c.stored;
  }
}

TEST_F(UserDefaultsTest, TwoStoresOnOneFileSeeEachOthersWrites) {
  UserDefaults app(file());
  UserDefaults cli(file());
  // The first store was already open when this is written, so values it had merely loaded at
  // opening would still say false.
  cli.set(true, "ONBOARDING_KEY");
  EXPECT_TRUE(app.boolForKey("ONBOARDING_KEY"));
}

TEST_F(UserDefaultsTest, WritesFromManyThreadsAreAllKept) {
  UserDefaults store(file());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value because the loop goes on changing it. The store is
    // captured by reference and must outlive the threads, which the joins ensure.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 25; ++i) store.set(std::int64_t{i}, "k" + std::to_string(t) + "_" + std::to_string(i));
    });
  }
  for (auto& thread : threads) thread.join();
  // Four threads with 25 keys each, k0_0 to k3_24, none shared, so a lost write shows as a count
  // below 100.
  EXPECT_EQ(store.persistedValues().size(), 100u);
}

TEST_F(UserDefaultsTest, ACorruptFileIsMovedAsideAndAFreshStoreStarts) {
  // Twice within the same second: the second damaged file must not replace the first.
  for (int round = 1; round <= 2; ++round) {
    {
      // The inner block closes the stream, so the damage is on disk before the store opens. In the
      // second round it overwrites the good store the first one left.
      std::ofstream garbage(file(), std::ios::binary | std::ios::trunc);
      garbage << "this is not a database, just forty-odd bytes of text. " << std::string(4096, 'x');
    }
    // Made before the store, so that it catches what opening prints, and new in each round, so
    // that one line is expected each time.
    ConsoleCapture console;
    UserDefaults store(file());
    store.set(true, "ONBOARDING_KEY");
    EXPECT_TRUE(store.boolForKey("ONBOARDING_KEY"));

    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find("moved it to"), std::string::npos) << console.lines()[0];
    int asides = 0;
    for (const auto& entry : fs::directory_iterator(home.path())) {
      // SQLite's -wal and -shm companions may be moved along with the store; leaving them out
      // counts each damaged store once.
      if (entry.path().filename().string().starts_with("defaults.sqlite.corrupt-") &&
          !entry.path().filename().string().ends_with("-wal") && !entry.path().filename().string().ends_with("-shm")) {
        ++asides;
      }
    }
    EXPECT_EQ(asides, round) << "every damaged file is kept for inspection, not deleted or replaced";
  }
}

TEST_F(UserDefaultsTest, StandardStoreLivesInWoofsyHome) {
  // No path is given: the standard store has to find the fixture's home by itself.
  UserDefaults::standard()->set(true, "x");
  EXPECT_TRUE(fs::exists(file()));
}

// What the stores hold (settings, usage events; the history's thumbnails
// likewise) is for the user alone, whatever the umask says: folders 0700,
// files 0600, and stores left readable by an earlier version are narrowed.
TEST_F(UserDefaultsTest, StateFoldersAndStoresAreTheUsersAloneWhateverTheUmask) {
  namespace fs = std::filesystem;
  // With 022, new folders would come out as 0755 and new files as 0644, so the narrower modes must
  // be the stores' own doing. The umask belongs to the whole process and is put back on the last
  // line, which a return before it would skip.
  const mode_t mask = ::umask(022);
  auto modeOf = [](const fs::path& path) {
    struct stat status {};
    // Zero for a path that cannot be read matches no expected mode, so a missing folder fails the
    // test.
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
  };
  const fs::path config = home.path() / "xdg" / "config" / "woofsy";
  {
    UserDefaults store(config / "defaults.sqlite");
    store.set(true, "SEND_USAGE_DATA");
    AnalyticsClient analytics(config / "analytics.sqlite");
    analytics.configure();
    analytics.logEvent("started_tutorial");
  }
  EXPECT_EQ(modeOf(home.path() / "xdg"), 0700u) << "a folder made on the way";
  EXPECT_EQ(modeOf(config), 0700u);
  for (const char* file : {"defaults.sqlite", "defaults.sqlite-wal", "analytics.sqlite"}) {
    // SQLite normally removes the -wal file when the last connection closes, so it may be gone by
    // now.
    if (fs::exists(config / file)) {
      EXPECT_EQ(modeOf(config / file), 0600u) << file;
    }
  }

  // An earlier version's folder and store, readable by everyone.
  const fs::path earlier = home.path() / "earlier" / "woofsy";
  fs::create_directories(earlier);
  { UserDefaults store(earlier / "defaults.sqlite"); store.set(1, "COUNT"); }
  ::chmod(earlier.c_str(), 0755);
  ::chmod((earlier / "defaults.sqlite").c_str(), 0644);
  ::chmod(home.path().c_str(), 0755);
  {
    // Opening and reading are enough to narrow the folder from 0755 to 0700 and the file from 0644
    // to 0600; no write is needed.
    UserDefaults store(earlier / "defaults.sqlite");
    EXPECT_EQ(store.integerForKey("COUNT"), 1) << "nothing lost on the way";
  }
  EXPECT_EQ(modeOf(earlier), 0700u);
  EXPECT_EQ(modeOf(earlier / "defaults.sqlite"), 0600u);
  EXPECT_EQ(modeOf(home.path()), 0755u) << "a folder that is not ours is left as it is";
  ::umask(mask);
}

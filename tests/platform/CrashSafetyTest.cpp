// Writers killed with SIGKILL at random moments: every store must still
// open, pass SQLite's integrity check and hold every write that was
// acknowledged (the call had returned) before the kill.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include "AnalyticsClient.h"
#include "TemporaryHome.h"
#include "UserDefaults.h"

namespace fs = std::filesystem;

namespace {

// Runs `write(n)` for n = 0, 1, 2, ... in a child process, which reports
// each n on a pipe once the call has returned; kills the child `delay` after
// its first acknowledged write and returns the acknowledged numbers.
std::set<int> acknowledgedBeforeKill(const std::function<void(int)>& write, std::chrono::milliseconds delay) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    for (int n = 0;; ++n) {
      write(n);
      if (::write(channel[1], &n, sizeof n) != sizeof n) _exit(1);
    }
  }
  close(channel[1]);
  std::set<int> acknowledged;
  int n = 0;
  if (read(channel[0], &n, sizeof n) == sizeof n) acknowledged.insert(n);
  std::this_thread::sleep_for(delay);
  kill(child, SIGKILL);
  while (read(channel[0], &n, sizeof n) == sizeof n) acknowledged.insert(n);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return acknowledged;
}

std::string integrity(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    sqlite3_finalize(check);
  }
  sqlite3_close(db);
  return verdict;
}

constexpr int kRounds = 8;

}  // namespace

class CrashSafety : public ::testing::Test {
 protected:
  TemporaryHome home;
  std::mt19937 random{20261214};
  std::chrono::milliseconds someMoment() { return std::chrono::milliseconds(20 + random() % 120); }
};

TEST_F(CrashSafety, TheSettingsStoreKeepsEveryAcknowledgedWriteThroughKills) {
  const fs::path file = home.path() / "defaults.sqlite";
  std::set<std::string> expected;
  for (int round = 0; round < kRounds; ++round) {
    // Values of changing size, so pages split and the WAL grows mid-write.
    auto acknowledged = acknowledgedBeforeKill(
        [&](int n) {
          static UserDefaults store(file);
          store.set(std::string(static_cast<std::size_t>(n % 7) * 300, 'x') + std::to_string(n),
                    "r" + std::to_string(round) + "-" + std::to_string(n));
        },
        someMoment());
    ASSERT_FALSE(acknowledged.empty()) << "round " << round << " wrote nothing before the kill";
    for (int n : acknowledged) expected.insert("r" + std::to_string(round) + "-" + std::to_string(n));

    EXPECT_EQ(integrity(file), "ok") << "round " << round;
    UserDefaults reopened(file);
    auto stored = reopened.persistedValues();
    for (const auto& key : expected) ASSERT_TRUE(stored.count(key)) << key << " was acknowledged, then lost";
  }
  // Nothing was set aside as unreadable on the way.
  for (const auto& entry : fs::directory_iterator(home.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  }
}

TEST_F(CrashSafety, TheAnalyticsLogKeepsEveryAcknowledgedEventThroughKills) {
  const fs::path file = home.path() / "analytics.sqlite";
  std::set<std::string> expected;
  for (int round = 0; round < kRounds; ++round) {
    auto acknowledged = acknowledgedBeforeKill(
        [&](int n) {
          static AnalyticsClient client(file);
          client.logEvent("r" + std::to_string(round) + "-" + std::to_string(n),
                          AnalyticsParameters{{"padding", std::string(static_cast<std::size_t>(n % 5) * 400, 'p')}});
        },
        someMoment());
    ASSERT_FALSE(acknowledged.empty()) << "round " << round;
    for (int n : acknowledged) expected.insert("r" + std::to_string(round) + "-" + std::to_string(n));

    EXPECT_EQ(integrity(file), "ok") << "round " << round;
    AnalyticsClient reader(file);
    std::set<std::string> names;
    for (const auto& event : reader.events()) names.insert(event.name);
    for (const auto& name : expected) ASSERT_TRUE(names.count(name)) << name << " was acknowledged, then lost";
  }
}

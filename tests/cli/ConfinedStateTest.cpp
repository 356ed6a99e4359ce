// The settings store on a folder that cannot be written: a read-only mount
// and a full disk, each a small tmpfs in a mount namespace of the test's own
// (unshare), so nothing outside the test is touched and no root is needed
// where user namespaces are allowed.

#include <gtest/gtest.h>

#include <filesystem>

#include "CliRunner.h"
#include "TemporaryHome.h"

namespace {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

bool namespacesAvailable() {
  static const bool available = runProgram({"unshare", "-rm", "true"}).status == 0;
  return available;
}

}  // namespace

class ConfinedState : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!namespacesAvailable()) GTEST_SKIP() << "unshare -rm is not allowed here";
    mountPoint = home.path() / "confined";
    std::filesystem::create_directories(mountPoint);
  }

  // Runs `script` in a new mount namespace with a 1 MiB tmpfs on $H that
  // already holds a store with SETTING = kept; `cli` runs woofsy-cli there.
  CliRun inConfinedHome(const std::string& script) {
    std::string prologue = "set -u; H=" + quoted(mountPoint.string()) + "; cli() { WOOFSY_HOME=\"$H\" " +
                           quoted(cliProgram()) + " \"$@\"; }; mount -t tmpfs -o size=1m tmpfs \"$H\" && " +
                           "cli defaults set SETTING kept >/dev/null 2>&1 && ";
    return runProgram({"unshare", "-rm", "sh", "-c", prologue + script});
  }

  TemporaryHome home;
  std::filesystem::path mountPoint;
};

TEST_F(ConfinedState, AReadOnlyFolderIsReadAsItIsAndWritesFailWithOneClearLine) {
  auto result = inConfinedHome(
      "mount -o remount,ro \"$H\" && cli defaults get SETTING && "
      "{ cli defaults set SETTING other; echo \"set=$?\"; cli defaults delete SETTING; echo \"delete=$?\"; "
      "cli defaults get SETTING; cli analytics; echo \"analytics=$?\"; }");
  EXPECT_EQ(result.out, "kept\nset=1\ndelete=1\nkept\nanalytics=0\n") << result.err;
  EXPECT_NE(result.err.find("could not write SETTING"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("will not be kept after this run"), std::string::npos)
      << "the stored settings are read, not replaced by an empty store: " << result.err;
}

TEST_F(ConfinedState, AFullDiskKeepsEveryStoredValueAndSaysTheNewOneWasNotWritten) {
  // A value larger than anything the store has written before, so it needs
  // new space on the full disk.
  auto result = inConfinedHome(
      "dd if=/dev/zero of=\"$H/filler\" bs=4k >/dev/null 2>&1; "
      "cli defaults set BIG \"$(head -c 100000 /dev/zero | tr '\\0' x)\"; echo \"set=$?\"; "
      "cli defaults get SETTING; echo \"get=$?\"; cli defaults get BIG; echo \"big=$?\"");
  EXPECT_EQ(result.out, "set=1\nkept\nget=0\nbig=1\n") << result.err;
  EXPECT_NE(result.err.find("could not write BIG"), std::string::npos) << result.err;
}

// `woofsy --self-test` is the check a packager or a fresh machine runs: it
// must fail, naming the module, when a QML module the window needs is not
// installed, and pass when all are. A copy of the app is pointed (through its
// qt.conf) at a copy of Qt's module tree with one module left out.
#include <gtest/gtest.h>

#include <fstream>

#include "ChildProcess.h"

namespace fs = std::filesystem;

namespace {

const fs::path kQtModules = "/usr/lib/x86_64-linux-gnu/qt6/qml";

struct HiddenModule {
  const char* path;    // below the module tree, e.g. "QtQuick/Shapes"; empty hides nothing
  const char* import;  // what the self-test must name
};

void PrintTo(const HiddenModule& module, std::ostream* out) { *out << (*module.path ? module.path : "nothing"); }

// Mirrors `from` into `to` with symbolic links, leaving out `hidden`.
void mirror(const fs::path& from, const fs::path& to, const fs::path& hidden) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    fs::path relative = fs::relative(entry.path(), kQtModules);
    if (relative == hidden) continue;
    auto [mine, rest] = std::mismatch(relative.begin(), relative.end(), hidden.begin(), hidden.end());
    bool onTheWay = !hidden.empty() && mine == relative.end() && rest != hidden.end();
    if (onTheWay) {
      mirror(entry.path(), to / entry.path().filename(), hidden);
    } else {
      fs::create_symlink(entry.path(), to / entry.path().filename());
    }
  }
}

class SelfTest : public ::testing::TestWithParam<HiddenModule> {
 protected:
  void SetUp() override {
    if (!fs::is_directory(kQtModules)) GTEST_SKIP() << "no Qt module tree at " << kQtModules;
    std::string pattern = (fs::temp_directory_path() / "woofsy-selftest-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  fs::path folder_;
};

TEST_P(SelfTest, FailsExactlyWhenAModuleTheWindowNeedsIsMissing) {
  const HiddenModule& module = GetParam();
  mirror(kQtModules, folder_ / "qml", module.path);
  fs::create_directories(folder_ / "bin");
  fs::copy_file(WOOFSY_APP, folder_ / "bin" / "woofsy");
  std::ofstream(folder_ / "bin" / "qt.conf") << "[Paths]\nPrefix=/usr\n"
                                             << "Plugins=/usr/lib/x86_64-linux-gnu/qt6/plugins\n"
                                             << "QmlImports=" << (folder_ / "qml").string() << "\n";
  ChildProcess::Options options;
  options.arguments = {(folder_ / "bin" / "woofsy").string(), "--self-test"};
  options.environment = {{"QT_QPA_PLATFORM", "offscreen"},
                         {"WOOFSY_RESOURCES_DIR", (fs::path(WOOFSY_APP).parent_path().parent_path() / "share/woofsy").string()},
                         {"WOOFSY_HOME", (folder_ / "home").string()},
                         {"XDG_RUNTIME_DIR", ""}};
  options.standardError = folder_ / "stderr.log";
  auto ending = ChildProcess::run(options, 120);
  std::string errors = readWholeFile(folder_ / "stderr.log");
  if (*module.path == '\0') {
    EXPECT_TRUE(ending.succeeded()) << ending.describe() << "\n" << errors;
  } else {
    EXPECT_TRUE(ending.exited && ending.status == 1) << ending.describe();
    EXPECT_NE(errors.find(std::string("module \"") + module.import + "\" is not installed"), std::string::npos) << errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Modules, SelfTest,
                         ::testing::Values(HiddenModule{"", ""}, HiddenModule{"QtQuick/Shapes", "QtQuick.Shapes"},
                                           HiddenModule{"QtQuick/Window", "QtQuick.Window"}),
                         [](const auto& info) {
                           std::string name = *info.param.path ? info.param.path : "None";
                           for (char& c : name) if (c == '/') c = '_';
                           return name;
                         });

}  // namespace

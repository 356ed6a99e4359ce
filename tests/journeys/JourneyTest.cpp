#include "JourneyTest.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void JourneyTest::SetUp() {
  auto display = VirtualDisplay::start();
  ASSERT_TRUE(display) << "Xvfb did not start";
  display_ = std::make_unique<VirtualDisplay>(std::move(*display));
  // mkdtemp overwrites the six X's in place, so it needs a writable string that ends in them.
  std::string pattern = (fs::temp_directory_path() / "woofsy-journey-XXXXXX").string();
  home_ = mkdtemp(pattern.data());
  app_ = std::make_unique<RealApp>(*display_, home_);
  installTool("xdg-open", "echo \"$1\" >> \"" + (home_ / "opened.log").string() + "\"");
  // Every kind of address has a handler, as on a desktop with a browser and mail.
  installTool("xdg-mime", "[ \"$1\" = query ] && echo stand-in.desktop; exit 0");
  app_->environment["PATH"] = (home_ / "bin").string() + ":" + std::getenv("PATH");
}

void JourneyTest::TearDown() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  bool failed = HasFailure();
  // The picture and the element list come from the running app, so they are taken before it is
  // asked to quit.
  if (failed && app_->alive()) {
    fs::path folder = fs::path(WOOFSY_JOURNEY_OUTPUT) / (std::string(test->test_suite_name()) + "." + test->name());
    fs::create_directories(folder);
    app_->screenshot(folder / "last-screen.png");
    std::cerr << "The last screen showed:\n" << app_->screen().describe() << "kept in " << folder << "\n";
  }
  if (app_->alive()) {
    auto ending = app_->quit();
    EXPECT_TRUE(ending.succeeded()) << "the app did not end cleanly: " << ending.describe();
  }
  if (failed) std::cerr << "The app's stderr:\n" << app_->standardError();
  // The app goes before the X server it is connected to, and the home last, once nothing writes
  // there.
  app_.reset();
  display_.reset();
  std::error_code ignored;
  fs::remove_all(home_, ignored);
}

void JourneyTest::finishOnboarding() {
  ASSERT_TRUE(app_->waitFor("Welcome to Woofsy"));
  ASSERT_TRUE(app_->tap("Continue", "button"));
  ASSERT_TRUE(app_->waitFor("Connect with your dog"));
  ASSERT_TRUE(app_->tap("Continue", "button"));
  ASSERT_TRUE(app_->waitFor("Turn heads and have fun"));
  ASSERT_TRUE(app_->tap("Start", "button"));
  ASSERT_TRUE(app_->waitFor("Scan", "button"));
}

void JourneyTest::skipOnboarding() {
  runCli(*app_, {"defaults", "set", "ONBOARDING_KEY", "true"});
}

std::vector<std::string> JourneyTest::openedAddresses() const {
  std::vector<std::string> lines;
  std::istringstream log(readWholeFile(home_ / "opened.log"));
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> JourneyTest::consoleComplaints() const {
  std::vector<std::string> lines;
  std::istringstream log(app_->standardError());
  for (std::string line; std::getline(log, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

void JourneyTest::installTool(const std::string& name, const std::string& script) {
  fs::create_directories(home_ / "bin");
  fs::path tool = home_ / "bin" / name;
  // The temporary stream closes at the end of this statement, so the script is complete before it
  // is made executable.
  std::ofstream(tool) << "#!/bin/sh\n" << script << "\n";
  fs::permissions(tool, fs::perms::owner_all, fs::perm_options::replace);
}

fs::path sharedPhoto(const std::string& folder) {
  fs::path directory = fs::path(WOOFSY_SHARED_DIR) / "photos" / folder;
  // A path to a file is returned as it is. For a folder any regular file in it may come back, as
  // directory order is unspecified, and an empty path means there was none.
  if (fs::is_regular_file(directory)) return directory;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.is_regular_file()) return entry.path();
  }
  return {};
}

// The scan history and the breed browser as a user meets them: a photo
// kept, found again, corrected and searched; "Keep history" switched off;
// a breed found as you type and compared with another.
#include <nlohmann/json.hpp>
#include <sstream>

#include "JourneyTest.h"
#include "SharedPhotos.h"

namespace {

// Adds a second view of the app's state: the tests act on the screen, then read what was stored
// through the command-line tool, which works on the same home folder as the running app.
class HistoryJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    // An ASSERT in the base SetUp leaves only that function. Without this check a failed display
    // start would go on to use app_ while it is still null.
    if (HasFatalFailure()) return;
    skipOnboarding();
    // The feedback ask would cover the second launch's screen.
    runCli(*app_, {"defaults", "set", "DID_REQUEST", "true"});
  }
  // The kept scans, newest first, as woofsy-cli lists them (one per line).
  nlohmann::json history() const {
    // With exceptions off, a line that is not JSON becomes a discarded value but still counts as
    // an entry, so a size check sees it. No output gives an empty array. A failing CLI run also
    // gives one, but runCli has then recorded a test failure.
    nlohmann::json list = nlohmann::json::array();
    std::istringstream lines(runCli(*app_, {"history", "--json"}));
    for (std::string line; std::getline(lines, line);) list.push_back(nlohmann::json::parse(line, nullptr, false));
    return list;
  }
  // Clicks into the search box named `name` and types `text` as a keyboard would.
  void search(const std::string& name, const std::string& text) {
    // The click must come first, since the typed keys go to whatever has the focus. A missing box
    // ends only this helper, not the calling test, which then fails at its next step.
    auto box = app_->waitFor(name, "textfield");
    ASSERT_TRUE(box) << app_->screen().describe();
    app_->click(*box);
    app_->typeText(text);
  }
};

TEST_F(HistoryJourney, APhotoIsKeptFoundAgainCorrectedAndSearched) {
  ASSERT_TRUE(app_->launch({"--photo", kNamedDogPhoto.string()}));
  ASSERT_TRUE(app_->waitFor("Scan Result", "heading")) << app_->screen().describe();
  ASSERT_TRUE(app_->waitFor("Dalmatian"));
  auto kept = history();
  // The size is settled before kept[0] is read, and the dump in the message shows what was listed
  // instead.
  ASSERT_TRUE(kept.is_array() && kept.size() == 1u) << kept.dump();
  EXPECT_EQ(kept[0]["breeds"][0]["identifier"], "dalmatian");
  EXPECT_EQ(kept[0]["source"], "photo");

  ASSERT_TRUE(app_->tap("Back", "button"));
  ASSERT_TRUE(app_->tap("History", "button"));
  ASSERT_TRUE(app_->waitFor("History", "heading"));
  ASSERT_TRUE(app_->tap("Dalmatian", "button")) << "the kept photo is listed";
  ASSERT_TRUE(app_->waitFor("Scan Result", "heading"));

  ASSERT_TRUE(app_->tap("Not right?", "button"));
  ASSERT_TRUE(app_->waitFor("Which breed is it?", "heading"));
  search("Search breeds", "harrier");
  ASSERT_TRUE(app_->tap("\u201charrier\u201d", "button")) << "a breed the list lacks, by the name typed";
  ASSERT_TRUE(app_->waitFor("You said: harrier", "text")) << app_->screen().describe();
  // Read again because the first list was a copy from before the correction. The size must still
  // be 1: correcting changes the kept scan and adds no second one.
  kept = history();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]["correction"]["identifier"], "harrier");
  EXPECT_EQ(kept[0]["breeds"][0]["identifier"], "dalmatian") << "the scan's own answer stays";

  ASSERT_TRUE(app_->tap("Back", "button"));
  ASSERT_TRUE(app_->waitFor("harrier", "button")) << "the list shows the correction on the way back";
  EXPECT_TRUE(app_->waitFor("Corrected · was Dalmatian", "text"));
  search("Search by breed", "harr");
  EXPECT_TRUE(app_->waitFor("harrier", "button"));
  // The focus is still in the box, so the text grows from "harr" to "harrx", which no breed
  // matches.
  app_->typeText("x");
  EXPECT_TRUE(app_->waitFor("No matches", "text")) << app_->screen().describe();
  EXPECT_TRUE(app_->waitUntilGone("harrier", "button"));
  EXPECT_EQ(consoleComplaints(), std::vector<std::string>{});
}

TEST_F(HistoryJourney, WithKeepHistoryOffNothingNewIsKeptAndClearingEmptiesIt) {
  std::filesystem::path photo = kNamedDogPhoto;
  ASSERT_TRUE(app_->launch({"--photo", photo.string()}));
  ASSERT_TRUE(app_->waitFor("Scan Result", "heading"));
  ASSERT_TRUE(app_->tap("Back", "button"));
  ASSERT_TRUE(app_->tap("Settings", "button"));
  auto keep = app_->waitFor("Keep history", "checkbox");
  ASSERT_TRUE(keep) << app_->screen().describe();
  EXPECT_EQ(keep->checked, true);
  app_->click(*keep);
  // The click reaches the app through the X server, so the box changes some time later. The
  // setting is read only once the screen shows it off.
  ASSERT_TRUE(app_->waitUntil([](const Screen& screen) {
    auto now = screen.find("Keep history", "checkbox");
    return now && now->checked == false;
  }));
  // The CLI's output is compared with its line end included.
  EXPECT_EQ(runCli(*app_, {"defaults", "get", "KEEP_HISTORY"}), "false\n");
  app_->quit();

  ASSERT_TRUE(app_->launch({"--photo", photo.string()}));
  ASSERT_TRUE(app_->waitFor("Scan Result", "heading"));
  // The one entry is from the first launch, made while the switch was still on. A count of 2 would
  // mean that the second photo was kept too.
  EXPECT_EQ(history().size(), 1u) << "nothing new is kept";
  EXPECT_FALSE(app_->screen().shows("Not right?", "button"));

  ASSERT_TRUE(app_->tap("Back", "button"));
  ASSERT_TRUE(app_->tap("Settings", "button"));
  ASSERT_TRUE(app_->tap("Clear History", "button"));
  ASSERT_TRUE(app_->waitFor("Clear History?", "alert"));
  ASSERT_TRUE(app_->tap("Clear", "button"));
  ASSERT_TRUE(app_->waitUntilGone("Clear History?", "alert"));
  // Polls the store as well as waiting for the alert to go, as the alert may close before the
  // entries are deleted. Each round starts the CLI anew.
  EXPECT_TRUE(app_->waitUntil([&](const Screen&) { return history().empty(); }));
  EXPECT_EQ(consoleComplaints(), std::vector<std::string>{});
}

TEST_F(HistoryJourney, TheBreedBrowserFindsBerneseAsYouTypeAndComparesItWithSaintBernard) {
  ASSERT_TRUE(app_->launch());
  ASSERT_TRUE(app_->tap("Breeds", "button"));
  ASSERT_TRUE(app_->waitFor("118 breeds", "text"));
  search("Search breeds", "Bernese");
  // Names match whole, so the "118 breeds" shown before the search can't satisfy this wait. It
  // passes once the list is down to a single entry.
  ASSERT_TRUE(app_->waitFor("1 breed", "text")) << app_->screen().describe();
  ASSERT_TRUE(app_->tap("Bernese Mountain Dog", "button"));
  ASSERT_TRUE(app_->waitFor("Bernese Mountain Dog", "heading"));
  EXPECT_TRUE(app_->waitFor("Switzerland · Large", "text"));

  ASSERT_TRUE(app_->tap("Compare with…", "button"));
  // The button just tapped has the same name, and only the role tells the picker's heading from
  // it. Waiting for it here also keeps the next search from looking for its box too early.
  ASSERT_TRUE(app_->waitFor("Compare with…", "heading"));
  search("Search breeds", "Saint");
  ASSERT_TRUE(app_->tap("Saint Bernard", "button"));
  ASSERT_TRUE(app_->waitFor("Compare", "heading")) << app_->screen().describe();
  // Side by side, the differences said (the first lines of the comparison).
  EXPECT_TRUE(app_->waitFor("Saint Bernard is bigger", "text"));
  EXPECT_TRUE(app_->waitFor("Saint Bernard is taller", "text"));

  ASSERT_TRUE(app_->tap("Back", "button"));
  EXPECT_TRUE(app_->waitFor("Bernese Mountain Dog", "heading")) << "back from the comparison is the breed's page";
  EXPECT_EQ(consoleComplaints(), std::vector<std::string>{});
}

}  // namespace

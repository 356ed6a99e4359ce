/*
 * Drives the settings screen as a user would and checks what it shows, stores, opens and logs. The
 * fixture pushes the screen onto a navigation stack whose first screen hides the bar, and replaces
 * the main queue and the URL opener with ones the tests control. Transitions, alerts and the mail
 * composer move on only when the queue is run, so a test acts, advances the queue and then looks.
 * Settings, analytics and the application object are shared by the whole process, so they are
 * reset around each test, while the temporary home keeps what was stored when a test plays a
 * second process.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AlertController.h"
#include "AnalyticsClient.h"
#include "Application.h"
#include "MainStoryboard.h"
#include "MakerAddresses.h"
#include "Pasteboard.h"
#include "HistoryStore.h"
#include "ManualQueue.h"
#include "NavigationController.h"
#include "QRAnalytics.h"
#include "RecordingURLOpener.h"
#include "ScanHistory.h"
#include "SettingsViewController.h"
#include "TemporaryHome.h"
#include "UserSettings.h"
#include "WoofsyClasses.h"

namespace {

// Stands for the scan screen: the first screen of the navigation, which
// hides the bar while it is on screen.
class BarHidingScreen : public ViewController {
 public:
  BarHidingScreen() : ViewController("BarHidingScreen") {}
  // Hiding the bar on every appearance gives the settings screen something to undo: it has to show
  // the bar again itself.
  void viewWillAppear(bool animated) override {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
  }
};

class Settings : public ::testing::Test {
 protected:
  Settings() {
    // The members are already built when this body runs, so the singletons are dropped with the
    // temporary home in place. What an earlier test in the same process left in them is gone
    // before anything reads it.
    forgetProcess();
    registerWoofsyClasses();
    URLOpener::install(urls);
    navigation = std::make_shared<NavigationController>(std::make_shared<BarHidingScreen>());
    // No window shows the navigation here, so the fixture sends the appearance calls itself.
    // Without them the first screen would not hide the bar, which the first test relies on.
    navigation->beginAppearanceTransition(true, false);
    navigation->endAppearanceTransition();
    main->runUntilIdle();
  }
  ~Settings() override {
    // The opener is uninstalled while the member that owns it still exists, since members are
    // destroyed only after this body.
    URLOpener::install(nullptr);
    forgetProcess();
  }
  // Drops the shared objects of the process but deletes no file, so a test can tell what was
  // stored from what was merely held in memory.
  static void forgetProcess() {
    TemporaryHome::simulateNewProcess();
    UserSettings::resetSharedForTesting();
    AnalyticsClient::resetSharedForTesting();
    Application::resetForTesting();
  }

  // A new settings screen from the storyboard, pushed and on screen.
  std::shared_ptr<SettingsViewController> open() {
    auto screen = instantiateFromMainStoryboard<SettingsViewController>();
    navigation->pushViewController(screen, true);
    // The push is animated and finishes only as the queue advances. The table is laid out after
    // that, before a test asks for its cells.
    main->advance(1);
    screen->tableView->layoutIfNeeded();
    return screen;
  }
  // Advancing the queue lets the animated pop finish, after which the navigation no longer holds
  // the screen. Tests that check its release depend on this.
  void back() {
    navigation->popViewController(true);
    main->advance(1);
  }
  // Gives null when nothing is presented and also when something other than an alert is, such as
  // the mail composer. Tests that want nothing at all on screen check presentedViewController()
  // instead.
  std::shared_ptr<AlertController> alertOver(const std::shared_ptr<ViewController>& screen) const {
    return std::dynamic_pointer_cast<AlertController>(screen->presentedViewController());
  }
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const auto& event : AnalyticsClient::shared()->events()) names.push_back(event.name);
    return names;
  }
  // Reads the defaults under the key itself rather than the switch, so it shows that a toggle was
  // really written.
  bool storedFlag() const {
    auto& settings = UserSettings::shared();
    return settings.userDefaults->boolForKey(settings.sendUsageDataKey);
  }

  TemporaryHome home;
  ManualMainQueue main;
  std::shared_ptr<RecordingURLOpener> urls = std::make_shared<RecordingURLOpener>();
  std::shared_ptr<NavigationController> navigation;
};

}  // namespace

TEST_F(Settings, AFreshInstallShowsTheTitledTableWithTheBarAndTheSwitchOn) {
  // Makes sure the bar starts hidden; otherwise its being visible after open() would prove
  // nothing.
  ASSERT_TRUE(navigation->isNavigationBarHidden());
  auto screen = open();
  EXPECT_EQ(screen->title(), "Settings");
  EXPECT_FALSE(navigation->isNavigationBarHidden()) << "the first screen hid it";
  EXPECT_TRUE(screen->usageSwitch->isOn());
  // The switch takes its stored value without animation, so the user does not see it slide when
  // the screen opens.
  EXPECT_FALSE(screen->usageSwitch->lastChangeAnimated());
  // Privacy and support keep their rows and order; the history follows them.
  ASSERT_EQ(screen->tableView->numberOfSections(), 3);
  EXPECT_EQ(screen->tableView->numberOfRows(0), 2);
  EXPECT_EQ(screen->tableView->numberOfRows(1), 1);
  EXPECT_EQ(screen->tableView->numberOfRows(2), 2);
  EXPECT_EQ(screen->tableView->headerTitle(2), "History");
  // The accessory must be the very switch the other tests toggle, not just one that looks the
  // same.
  EXPECT_EQ(screen->tableView->cellForRow(SettingsViewController::kUsageRow)->accessoryView(), screen->usageSwitch);
  EXPECT_TRUE(screen->tableView->tableFooterView());
}

TEST_F(Settings, SwitchingOffIsStoredShownOnTheNextVisitAndSilencesEveryEvent) {
  auto screen = open();
  screen->usageSwitch->userToggle(false);
  EXPECT_FALSE(storedFlag());
  back();
  // After the reset nothing but a reference cycle or a forgotten callback could keep the screen
  // alive, for example a switch action that holds its screen strongly.
  std::weak_ptr<SettingsViewController> left = screen;
  screen.reset();
  EXPECT_TRUE(left.expired()) << "leaving releases the screen";

  // The store, not the screen, remembers: also in a later process.
  UserSettings::resetSharedForTesting();
  auto again = open();
  EXPECT_FALSE(again->usageSwitch->isOn());
  EXPECT_FALSE(again->usageSwitch->lastChangeAnimated());
  again->tableView->userSelectRow(SettingsViewController::kDeveloperRow);
  // This event does not come from the settings screen, so the flag must silence events at the
  // point all of them pass, not in the screen's own handlers.
  QRAnalytics::log("scan_started");
  EXPECT_TRUE(eventNames().empty());
  EXPECT_EQ(urls->opened, std::vector<std::string>{MakerAddresses::kDeveloperPage}) << "the row still works";

  again->usageSwitch->userToggle(true);
  EXPECT_TRUE(storedFlag());
  again->tableView->userSelectRow(SettingsViewController::kDeveloperRow);
  // Exactly one event is listed: the ones silenced earlier were dropped, not kept back and
  // delivered once the switch came on again.
  EXPECT_EQ(eventNames(), std::vector<std::string>{"developer_tapped"});
}

TEST_F(Settings, TheSwitchShowsTheStoredFlagEachTimeTheScreenComesBack) {
  auto screen = open();
  // Changed elsewhere (the command line) while a pushed screen covers this one.
  navigation->pushViewController(std::make_shared<ViewController>("Other"), false);
  main->runUntilIdle();
  // Writing to the defaults directly bypasses the switch, so the screen gets no hint of the
  // change. It has to read the flag again when it reappears, because the same screen object
  // returns and is not loaded anew.
  UserSettings::shared().userDefaults->set(false, UserSettings::shared().sendUsageDataKey);
  navigation->popViewController(false);
  main->runUntilIdle();
  EXPECT_FALSE(screen->usageSwitch->isOn());
}

TEST_F(Settings, EveryRowIsDeselectedAfterItsTap) {
  // Without a mail program the support row opens a web address instead of presenting the composer,
  // which would otherwise cover the table in the middle of the loop.
  urls->unhandledSchemes = {"mailto"};
  auto screen = open();
  for (IndexPath row : {SettingsViewController::kUsageRow, SettingsViewController::kDeveloperRow,
                        SettingsViewController::kSupportRow}) {
    screen->tableView->userSelectRow(row);
    EXPECT_FALSE(screen->tableView->indexPathForSelectedRow()) << row.section << "," << row.row;
    EXPECT_FALSE(screen->tableView->cellForRow(row)->isSelected());
  }
  EXPECT_TRUE(screen->usageSwitch->isOn()) << "a tap on the row is not a tap on the switch";
}

TEST_F(Settings, TheStorePageFallsBackToTheWebSiteWhereNothingOpensTheStore) {
  auto screen = open();
  urls->unhandledSchemes = {"itms-apps"};
  screen->tableView->userSelectRow(SettingsViewController::kDeveloperRow);
  // The store address nothing could open is not in the list, and the fallback is opened once. The
  // tap is also logged once, although two addresses were involved.
  EXPECT_EQ(urls->opened, std::vector<std::string>{MakerAddresses::kWebSite});
  EXPECT_EQ(eventNames(), std::vector<std::string>{"developer_tapped"});
}

TEST_F(Settings, SeeMoreOpensThePrivacyPolicy) {
  auto screen = open();
  screen->seeMoreButton->sendActions();
  // This has to be an ASSERT, as the next lines read the first element.
  ASSERT_EQ(urls->opened.size(), 1u);
  EXPECT_EQ(urls->opened[0], MakerAddresses::kPrivacyPolicy);
  EXPECT_TRUE(urls->opened[0].ends_with("privacy.html"));
  EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(Settings, WithoutMailTheSupportRowOpensTheWebSiteAndShowsNoAlert) {
  urls->unhandledSchemes = {"mailto"};
  auto screen = open();
  screen->tableView->userSelectRow(SettingsViewController::kSupportRow);
  // An alert would appear only as the queue runs, so its absence means something only after this
  // step.
  main->advance(1);
  EXPECT_EQ(urls->opened, std::vector<std::string>{MakerAddresses::kWebSite});
  EXPECT_FALSE(screen->presentedViewController());
}

// A desktop that opens nothing (no browser, no mail program): each link says
// which address it meant, and "Copy Address" puts that address on the
// clipboard.
TEST_F(Settings, ALinkTheDesktopCannotOpenShowsItsAddressToCopy) {
  struct Case {
    const char* name;
    std::function<void(SettingsViewController&)> tap;
    const char* title;
    std::string address;
  };
  // The address shown is the last one tried or the one of use to the user: the row for more apps
  // names the web site, not the store page it falls back from, and support names the mail address.
  const Case cases[] = {
      {"see more", [](SettingsViewController& s) { s.seeMoreButton->sendActions(); }, "Cannot Open the Link",
       MakerAddresses::kPrivacyPolicy},
      {"more apps",
       [](SettingsViewController& s) { s.tableView->userSelectRow(SettingsViewController::kDeveloperRow); },
       "Cannot Open the Link", MakerAddresses::kWebSite},
      {"contact support",
       [](SettingsViewController& s) { s.tableView->userSelectRow(SettingsViewController::kSupportRow); },
       "Contact Support", MakerAddresses::kSupportEmail},
  };
  // Two kinds of failure are combined: these schemes have no handler at all, while web addresses
  // have one but fail when opened. That closes the fallback to the web site too.
  urls->unhandledSchemes = {"mailto", "itms-apps"};
  urls->succeeds = false;
  for (const Case& c : cases) {
    auto screen = open();
    c.tap(*screen);
    main->advance(1);
    auto alert = alertOver(screen);
    ASSERT_TRUE(alert) << c.name;
    EXPECT_EQ(alert->title(), c.title) << c.name;
    EXPECT_NE(alert->message().find(c.address), std::string::npos) << c.name << ": " << alert->message();
    ASSERT_EQ(alert->actions().size(), 2u) << c.name;
    EXPECT_EQ(alert->actions()[0].title, "Copy Address");
    alert->chooseAction(0);
    main->advance(1);
    EXPECT_EQ(Pasteboard::general()->string(), c.address) << c.name;
    EXPECT_FALSE(screen->presentedViewController()) << c.name;
    // Returning to the first screen lets the next case start from a new settings screen with no
    // alert left over.
    back();
  }
  // The pasteboard is shared by the process and is not among the things the fixture resets, so the
  // test clears it itself.
  Pasteboard::install(nullptr);
}

TEST_F(Settings, WithMailTheComposerIsAddressedToSupportAndOnlySentOrFailedAreAnswered) {
  struct Case {
    const char* name;
    std::function<void(SettingsViewController&, MailComposeViewController&)> finish;
    const char* title;  // none: no alert
    const char* message;
  };
  // The composer sends through the URL opener, so setting its result just before send() decides
  // between sent and failed. Each of those two cases sets it for itself and does not depend on the
  // order of the table.
  std::vector<Case> cases{
      {"sent", [this](SettingsViewController&, MailComposeViewController& c) { urls->succeeds = true; c.send(); },
       "Message Sent", "We will review it and respond shortly"},
      {"failed", [this](SettingsViewController&, MailComposeViewController& c) { urls->succeeds = false; c.send(); },
       "Error", "Failed to send email"},
      {"cancelled", [](SettingsViewController&, MailComposeViewController& c) { c.cancel(); }, nullptr, nullptr},
      // The desktop composer never saves a draft, but its delegate answers the outcome all the same.
      {"saved",
       [](SettingsViewController& s, MailComposeViewController& c) {
         // The delegate is called directly, without the composer ending on its own. The check that
         // the composer is gone therefore also shows that this method dismisses it.
         s.mailComposeControllerDidFinish(c, MailComposeResult::saved, std::nullopt);
       },
       nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = open();
    screen->tableView->userSelectRow(SettingsViewController::kSupportRow);
    main->advance(1);
    auto composer = std::dynamic_pointer_cast<MailComposeViewController>(screen->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->subject(), "Woofsy Problem");
    EXPECT_EQ(composer->toRecipients(), std::vector<std::string>{MakerAddresses::kSupportEmail});

    c.finish(*screen, *composer);
    // The composer is still the presented screen at this moment, so the cast in alertOver gives
    // null. The alert can come up only after the queue has let the composer leave.
    EXPECT_FALSE(alertOver(screen)) << "the alert waits for the composer to leave";
    main->advance(1);
    auto alert = alertOver(screen);
    if (c.title) {
      ASSERT_TRUE(alert);
      EXPECT_EQ(alert->title(), c.title);
      EXPECT_EQ(alert->message(), c.message);
      ASSERT_EQ(alert->actions().size(), 1u);
      EXPECT_EQ(alert->actions()[0].title, "OK");
      EXPECT_EQ(alert->actions()[0].style, AlertActionStyle::defaultStyle);
    } else {
      EXPECT_FALSE(screen->presentedViewController()) << "the composer is gone and nothing replaced it";
    }
    if (alert) {
      // Dismissed without animation, so running the queue until idle is enough before the screen
      // is popped.
      alert->dismiss(false);
      main->runUntilIdle();
    }
    back();
  }
}

TEST_F(Settings, AScreenGoneBeforeTheComposerLeftShowsNothing) {
  auto screen = open();
  screen->tableView->userSelectRow(SettingsViewController::kSupportRow);
  main->advance(1);
  auto composer = std::dynamic_pointer_cast<MailComposeViewController>(screen->presentedViewController());
  ASSERT_TRUE(composer);
  // The queue is not run between sending and going back, so the pop begins while the answer to the
  // mail is still pending.
  composer->send();
  back();
  std::weak_ptr<SettingsViewController> gone = screen;
  screen.reset();
  composer.reset();
  main->advance(1);
  // Both references held by the test are gone, so work still waiting in the queue must not own the
  // screen. The last check makes sure its alert did not land on the screen below either.
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(navigation->topViewController()->className(), "BarHidingScreen");
  EXPECT_FALSE(navigation->topViewController()->presentedViewController());
}

TEST_F(Settings, KeepHistoryShowsTheStoredFlagEveryVisitAndWritesEveryChange) {
  auto screen = open();
  EXPECT_TRUE(screen->keepHistorySwitch->isOn()) << "on for a fresh install";
  EXPECT_EQ(screen->tableView->cellForRow(SettingsViewController::kKeepHistoryRow)->accessoryView(),
            screen->keepHistorySwitch);
  screen->keepHistorySwitch->userToggle(false);
  EXPECT_FALSE(ScanHistory::isKeeping());
  // The value is stored as an explicit false. A missing key would not do, since a fresh install
  // reads as on.
  EXPECT_EQ(UserDefaults::standard()->object("KEEP_HISTORY"), DefaultsValue(false));
  back();
  // Both the process and the settings object are forgotten, so the next visit can know the choice
  // only from what was stored.
  TemporaryHome::simulateNewProcess();
  UserSettings::resetSharedForTesting();
  auto again = open();
  EXPECT_FALSE(again->keepHistorySwitch->isOn());
  EXPECT_FALSE(again->keepHistorySwitch->lastChangeAnimated());
  EXPECT_TRUE(again->usageSwitch->isOn()) << "the other switch is its own";
}

TEST_F(Settings, ClearHistoryAsksFirstAndOnlyClearEmptiesTheStore) {
  HistoryEntry kept;
  kept.breeds = {{"beagle", 0.9}};
  ASSERT_TRUE(ScanHistory::store()->add(kept));
  auto screen = open();

  screen->tableView->userSelectRow(SettingsViewController::kClearHistoryRow);
  EXPECT_FALSE(screen->tableView->indexPathForSelectedRow());
  auto ask = alertOver(screen);
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->title(), "Clear History?");
  // Index 0 cancels and index 1 clears. The ASSERT guards the chooseAction calls below, which pick
  // by position.
  ASSERT_EQ(ask->actions().size(), 2u);
  EXPECT_EQ(ask->actions()[1].style, AlertActionStyle::destructive);
  ask->chooseAction(0);  // Cancel
  main->advance(1);
  // The entry added at the start is still there, so neither tapping the row nor cancelling deletes
  // anything.
  EXPECT_EQ(*ScanHistory::store()->count(), 1u);

  screen->tableView->userSelectRow(SettingsViewController::kClearHistoryRow);
  alertOver(screen)->chooseAction(1);
  main->advance(1);
  EXPECT_EQ(*ScanHistory::store()->count(), 0u);
  EXPECT_FALSE(alertOver(screen)) << "nothing to report";
}

TEST_F(Settings, AHistoryThatCannotBeClearedSaysWhy) {
  // A folder where the database file belongs makes opening it fail whatever rights the user
  // running the tests has, which removing permissions would not do for root.
  std::filesystem::create_directories(home.path() / "history.sqlite");
  auto screen = open();
  screen->tableView->userSelectRow(SettingsViewController::kClearHistoryRow);
  alertOver(screen)->chooseAction(1);
  main->advance(1);
  auto failed = alertOver(screen);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->title(), "History Not Cleared");
  // The alert has to name the file that stood in the way, not only say that clearing failed.
  EXPECT_NE(failed->message().find("history.sqlite"), std::string::npos) << failed->message();
}

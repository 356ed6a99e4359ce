/*
 * Launches the app offscreen, goes from the scan screen to settings and works the rows with
 * simulated mouse clicks. Both tests call openSettings first, because it fills `screen`, which
 * their checks read. After a click the event loop runs for a while, so the outcome can be read
 * from the visible texts, the controllers and the stored defaults. Links land in a recording
 * opener that the fixture keeps installed for its lifetime.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QQuickWindow>

#include "AlertController.h"
#include "Application.h"
#include "AppOnScreen.h"
#include "FrontEnd.h"
#include "MailComposeViewController.h"
#include "NavigationController.h"
#include "RecordingURLOpener.h"
#include "ScanViewController.h"
#include "SettingsViewController.h"
#include "TemporaryHome.h"
#include "UserSettings.h"
#include "WoofsyClasses.h"

namespace {

// The settings screen of a launched app, reached with the scan screen's
// button and used with the mouse, offscreen.
class SettingsOnScreen : public AppOnScreen {
 protected:
  // `urls` has its default initializer, so it already exists when this body runs.
  SettingsOnScreen() { URLOpener::install(urls); }
  ~SettingsOnScreen() override {
    // The front end is torn down while the recording opener is still installed; the members go
    // after this body.
    frontEnd.reset();
    URLOpener::install(nullptr);
  }

  // A failed ASSERT in here leaves this helper, not the test that called it.
  void openSettings() {
    launch();
    auto scan = top<ScanViewController>();
    ASSERT_TRUE(scan);
    scan->settingsTapped();
    runEventsFor(900);
    screen = std::dynamic_pointer_cast<SettingsViewController>(navigation()->topViewController());
    ASSERT_TRUE(screen);
  }
  // Reads the defaults rather than the switch, so a toggle that moves without being saved is
  // noticed.
  bool storedFlag() const {
    auto& settings = UserSettings::shared();
    return settings.userDefaults->boolForKey(settings.sendUsageDataKey);
  }
  void clickText(const QString& text) {
    auto* item = findText(frontEnd->window(), text);
    ASSERT_TRUE(item) << text.toStdString() << " is not on screen: " << texts();
    click(frontEnd->window(), item);
    runEventsFor(700);
  }
  void saveScreenshot(const QString& name) { keepScreenshot(frontEnd->grab(), name); }

  std::shared_ptr<RecordingURLOpener> urls = std::make_shared<RecordingURLOpener>();
  std::shared_ptr<SettingsViewController> screen;
};

}  // namespace

TEST_F(SettingsOnScreen, ShowsItsRowsUnderTheBarAndTheSwitchFollowsTheMouse) {
  openSettings();
  QStringList shown = frontEnd->visibleTexts();
  for (const char* text : {"Settings", "Keep a usage log", "More apps from us", "Contact support", "See more"}) {
    EXPECT_TRUE(shown.contains(text)) << text << ": " << texts();
  }
  saveScreenshot("settings.png");

  auto* toggle = findComponent(frontEnd->window(), "WoofsySwitch");
  ASSERT_TRUE(toggle);
  click(frontEnd->window(), toggle);
  runEventsFor(400);
  // The first click has to turn it off, so the test relies on the switch starting on.
  EXPECT_FALSE(screen->usageSwitch->isOn());
  EXPECT_FALSE(storedFlag());
  click(frontEnd->window(), toggle);
  runEventsFor(400);
  EXPECT_TRUE(storedFlag());

  clickText("See more");
  clickText("More apps from us");
  EXPECT_EQ(urls->opened.size(), 2u);
  EXPECT_FALSE(screen->tableView->indexPathForSelectedRow());
}

TEST_F(SettingsOnScreen, TheSupportRowOpensTheComposerAndSendingHandsTheMessageToMail) {
  openSettings();
  clickText("Contact support");
  auto composer = std::dynamic_pointer_cast<MailComposeViewController>(screen->presentedViewController());
  ASSERT_TRUE(composer);
  QStringList shown = frontEnd->visibleTexts();
  for (const char* text :
       {"Cancel", "New Message", "Send", "To:", "support@woofsy.app", "Subject:", "Woofsy Problem"}) {
    EXPECT_TRUE(shown.contains(text)) << text << ": " << texts();
  }
  auto* message = findItem(frontEnd->window()->contentItem(),
                           [](QQuickItem* item) { return item->inherits("QQuickTextEdit"); });
  ASSERT_TRUE(message);
  // Sets the property without key events; the composer's body must follow the text item by itself.
  message->setProperty("text", "The scan button does nothing.");
  runEventsFor(100);
  EXPECT_EQ(composer->messageBody(), "The scan button does nothing.");
  saveScreenshot("settings-mail.png");

  clickText("Cancel");
  EXPECT_TRUE(frontEnd->visibleTexts().contains("Discard this message?")) << texts();
  clickText("Keep Editing");
  EXPECT_FALSE(frontEnd->visibleTexts().contains("Discard this message?")) << texts();
  // The same composer must still be presented, not a new one with an empty message.
  EXPECT_EQ(screen->presentedViewController(), composer);

  clickText("Send");
  runEventsFor(500);
  // ASSERT, because the next check indexes the first entry.
  ASSERT_EQ(urls->opened.size(), 1u);
  EXPECT_EQ(urls->opened[0],
            "mailto:support@woofsy.app?subject=Woofsy%20Problem&body=The%20scan%20button%20does%20nothing.");
  EXPECT_TRUE(frontEnd->visibleTexts().contains("Message Sent")) << texts();
  EXPECT_TRUE(frontEnd->visibleTexts().contains("We will review it and respond shortly"));
}

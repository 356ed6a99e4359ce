#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Controls.h"
#include "Localized.h"
#include "MailComposeViewController.h"
#include "TableViewController.h"

// The settings screen, pushed from the scan screen: the usage-data switch,
// the maker's other apps, support by e-mail and the privacy policy; then the
// scan history: the "Keep history" switch and "Clear History". It keeps no
// state of its own: the switches show the stored flags each time the screen
// comes on screen and write every change straight back. Main queue.
class SettingsViewController : public TableViewController, public MailComposeViewControllerDelegate {
 public:
  static constexpr const char* kClassName = "SettingsViewController";
  static constexpr const char* kTitle = localizable("SettingsViewController", "Settings");
  static constexpr const char* kSupportSubject = "Woofsy Problem";

  // Rows by position.
  static constexpr IndexPath kUsageRow{0, 0};
  static constexpr IndexPath kDeveloperRow{0, 1};
  static constexpr IndexPath kSupportRow{1, 0};
  static constexpr IndexPath kKeepHistoryRow{2, 0};
  static constexpr IndexPath kClearHistoryRow{2, 1};

  SettingsViewController();

  std::shared_ptr<Switch> usageSwitch;
  std::shared_ptr<Button> seeMoreButton;
  std::shared_ptr<Switch> keepHistorySwitch;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Actions: the switch's value changed; the see-more button.
  void appUsageSwitchChanged();
  void seeMoreTapped();
  void keepHistorySwitchChanged();

  void didSelectRowAt(TableView& tableView, const IndexPath& indexPath) override;
  void mailComposeControllerDidFinish(MailComposeViewController& controller, MailComposeResult result,
                                      std::optional<std::string> error) override;

 protected:
  void loadView() override;

 private:
  std::shared_ptr<SettingsViewController> sharedSelf();
  void contactSupport();
  void openDeveloperPage();
  void openPrivacyPolicy();
  void showMailResultAlert(bool sent);
  void clearHistory();
};

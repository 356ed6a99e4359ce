/*
 * Builds the fixed settings rows in loadView and routes what the user does with them to the stored
 * settings, the scan history, web pages or mail. Switches and the button call their own handlers,
 * while taps on rows arrive in didSelectRowAt, which chooses by position, so the sections built in
 * loadView must stay in step with the row constants. Clearing the history, opening the web site
 * and closing the mail composer finish later through callbacks that hold the screen weakly and do
 * nothing once it is gone.
 */
#include "SettingsViewController.h"

#include "AlertController.h"
#include "ClearHistoryAlert.h"
#include "Console.h"
#include "Localized.h"
#include "MakerAddresses.h"
#include "MakerPages.h"
#include "NavigationController.h"
#include "QRAnalytics.h"
#include "ScanHistory.h"
#include "SettingsTableViewCell.h"
#include "URLOpener.h"
#include "UserSettings.h"

SettingsViewController::SettingsViewController() : TableViewController(kClassName, TableViewStyle::insetGrouped) {}

// Gives the typed owning pointer that the weak callbacks and delegates are made from. It needs a
// shared_ptr to own the screen already, so it cannot be used in the constructor; that is why the
// actions are connected in loadView.
std::shared_ptr<SettingsViewController> SettingsViewController::sharedSelf() {
  return std::static_pointer_cast<SettingsViewController>(shared_from_this());
}

// Rows are made once here and kept as static sections, so nothing is dequeued later. The switches
// get no value yet; viewWillAppear fills them in.
void SettingsViewController::loadView() {
  TableViewController::loadView();

  usageSwitch = std::make_shared<Switch>();
  auto usageRow = std::make_shared<SettingsTableViewCell>(
      "chart", localized("SettingsViewController", "Keep a usage log"),
      localized("SettingsViewController",
                "What you use in Woofsy, logged on this device only. Nothing is sent anywhere, photos included."));
  // The switch sits in the row as its accessory view and reports through its own action, so
  // tapping the rest of this row triggers nothing in didSelectRowAt.
  usageRow->setAccessoryView(usageSwitch);
  auto developerRow =
      std::make_shared<SettingsTableViewCell>("apps", localized("SettingsViewController", "More apps from us"), "");
  developerRow->setAccessoryType(TableViewCellAccessoryType::disclosureIndicator);
  auto supportRow = std::make_shared<SettingsTableViewCell>(
      "mail", localized("SettingsViewController", "Contact support"),
      localized("SettingsViewController", "Report a problem or ask a question"));
  supportRow->setAccessoryType(TableViewCellAccessoryType::disclosureIndicator);
  keepHistorySwitch = std::make_shared<Switch>();
  auto keepHistoryRow = std::make_shared<SettingsTableViewCell>(
      "history", localized("SettingsViewController", "Keep history"),
      localized("SettingsViewController", "Scans and their photos stay on this device until you delete them."));
  keepHistoryRow->setAccessoryView(keepHistorySwitch);
  auto clearHistoryRow =
      std::make_shared<SettingsTableViewCell>("trash", localized("SettingsViewController", "Clear History"), "");
  clearHistoryRow->setAccessoryType(TableViewCellAccessoryType::disclosureIndicator);
  // Order matters: section and row here are what the constants in the header name. "More apps from
  // us" is the second row of the first section, hence kDeveloperRow {0, 1}, and "Clear History" is
  // the second row of the third, hence kClearHistoryRow {2, 1}. Moving a row without its constant
  // would make a tap run another row's action.
  setStaticSections({
      {localized("SettingsViewController", "Privacy"), std::nullopt, {usageRow, developerRow}},
      {localized("SettingsViewController", "Support"), std::nullopt, {supportRow}},
      {localized("SettingsViewController", "History"), std::nullopt, {keepHistoryRow, clearHistoryRow}},
  });

  seeMoreButton = std::make_shared<Button>();
  seeMoreButton->setTitle(localized("SettingsViewController", "See more"));
  connectOutlet("usageSwitch", usageSwitch);
  connectOutlet("seeMoreButton", seeMoreButton);
  connectOutlet("keepHistorySwitch", keepHistorySwitch);
  // The screen owns the switch, so an action holding the screen strongly would form a cycle and
  // neither would be freed.
  keepHistorySwitch->addValueChangedAction(
      Connections::weakAction(sharedSelf(), &SettingsViewController::keepHistorySwitchChanged));
  usageSwitch->addValueChangedAction(
      Connections::weakAction(sharedSelf(), &SettingsViewController::appUsageSwitchChanged));
  connectAction("seeMoreTapped", &SettingsViewController::seeMoreTapped, seeMoreButton);
}

void SettingsViewController::viewDidLoad() {
  TableViewController::viewDidLoad();
  tableView->setTableFooterView(std::make_shared<View>());
  setTitle(localized("SettingsViewController", kTitle));
}

// Reads the flags again on each appearance, so a value changed while the screen was away is shown
// on return.
void SettingsViewController::viewWillAppear(bool animated) {
  TableViewController::viewWillAppear(animated);
  // The scan screen hides the bar while it is on screen; this one needs it
  // for its title and the way back.
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
  // A missing usage switch means the layout was not connected, which is treated as a programming
  // error and not as a state to recover from.
  if (!usageSwitch) Console::fatal("SettingsViewController has no usageSwitch");
  auto& settings = UserSettings::shared();
  // Set without animation, so the switches are in place when the screen slides in and do not
  // appear to be flipped by someone.
  usageSwitch->setOn(settings.userDefaults->boolForKey(settings.sendUsageDataKey), false);
  keepHistorySwitch->setOn(ScanHistory::isKeeping(), false);
}

// Writes under the same key that viewWillAppear reads, so the two must change together.
void SettingsViewController::appUsageSwitchChanged() {
  auto& settings = UserSettings::shared();
  settings.userDefaults->set(usageSwitch->isOn(), settings.sendUsageDataKey);
}

void SettingsViewController::seeMoreTapped() { openPrivacyPolicy(); }

void SettingsViewController::keepHistorySwitchChanged() { ScanHistory::setKeeping(keepHistorySwitch->isOn()); }

// Only a failure needs an answer here, since no row shows what the history holds. The callback can
// run after the user has left the screen, hence the weak pointer.
void SettingsViewController::clearHistory() {
  present(makeClearHistoryAlert([weak = std::weak_ptr<SettingsViewController>(sharedSelf())](const Status& outcome) {
            auto self = weak.lock();
            if (self && !outcome) self->present(makeClearHistoryFailedAlert(outcome.error()), true);
          }),
          true);
}

// The row is deselected first, whichever it is, so its highlight does not linger when the user
// comes back. The two switch rows match no branch, so a tap on them does no more than that.
void SettingsViewController::didSelectRowAt(TableView& table, const IndexPath& indexPath) {
  table.deselectRow(indexPath, true);
  if (indexPath == kSupportRow) {
    contactSupport();
  } else if (indexPath == kDeveloperRow) {
    openDeveloperPage();
  } else if (indexPath == kClearHistoryRow) {
    clearHistory();
  }
}

// The event goes out before the page opens, so it is handed over whether or not the page can be
// shown.
void SettingsViewController::openDeveloperPage() {
  QRAnalytics::log("developer_tapped");
  openMakerPage(MakerAddresses::kDeveloperPage, sharedSelf());
}

void SettingsViewController::openPrivacyPolicy() {
  std::string address = MakerAddresses::kPrivacyPolicy;
  // An address without a scheme cannot be opened as a link, so the tap then does nothing.
  if (urlScheme(address).empty()) return;
  openMakerPage(address, sharedSelf());
}

// Tries three ways in turn: the mail composer, the web site if mail cannot be sent, and an alert
// with the address if the site does not open either.
void SettingsViewController::contactSupport() {
  if (!MailComposeViewController::canSendMail()) {
    // The web site, and where nothing opens it, the support address itself,
    // which any mail program elsewhere can write to.
    std::weak_ptr<SettingsViewController> weak = sharedSelf();
    URLOpener::shared()->open(MakerAddresses::kWebSite, [weak](bool opened) {
      auto self = weak.lock();
      // The answer may come late. The alert is skipped if the page opened, if the screen is gone,
      // or if it is already presenting something the alert would have to compete with.
      if (opened || !self || self->presentedViewController()) return;
      self->present(addressAlert(localized("SettingsViewController", "Contact Support"),
                                 withArguments(localized("SettingsViewController",
                                                         "Nothing on this computer opens mail or web pages. Write "
                                                         "to %1 from any mail program."),
                                               {MakerAddresses::kSupportEmail}),
                                 MakerAddresses::kSupportEmail),
                    true);
    });
    return;
  }
  auto composer = std::make_shared<MailComposeViewController>();
  composer->setSubject(kSupportSubject);
  composer->setToRecipients({MakerAddresses::kSupportEmail});
  // The delegate must be set before the composer is presented, because its closing depends on
  // mailComposeControllerDidFinish being called.
  composer->mailComposeDelegate = sharedSelf();
  present(composer, true);
}

// The composer does not close itself, so it is dismissed here for every result. The alert waits
// for the dismissal to complete, because this screen cannot present it while the composer is still
// up.
void SettingsViewController::mailComposeControllerDidFinish(MailComposeViewController& controller,
                                                            MailComposeResult result,
                                                            std::optional<std::string> /*error*/) {
  controller.dismiss(true, [weak = std::weak_ptr<SettingsViewController>(sharedSelf()), result] {
    auto self = weak.lock();
    if (!self) return;
    // Results other than sent and failed, such as a cancelled message, close quietly because the
    // user already knows what happened.
    if (result == MailComposeResult::sent) self->showMailResultAlert(true);
    if (result == MailComposeResult::failed) self->showMailResultAlert(false);
  });
}

void SettingsViewController::showMailResultAlert(bool sent) {
  auto alert = sent ? std::make_shared<AlertController>(
                          localized("SettingsViewController", "Message Sent"),
                          localized("SettingsViewController", "We will review it and respond shortly"),
                          AlertControllerStyle::alert)
                    : std::make_shared<AlertController>(localized("SettingsViewController", "Error"),
                                                        localized("SettingsViewController", "Failed to send email"),
                                                        AlertControllerStyle::alert);
  // With no handler, the button only closes the alert.
  alert->addAction({localized("SettingsViewController", "OK"), AlertActionStyle::defaultStyle, nullptr});
  present(alert, true);
}

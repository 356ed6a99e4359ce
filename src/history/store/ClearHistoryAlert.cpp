/*
 * Builds the alerts around emptying the store. The removal runs inside the "Clear" button's
 * handler, so a caller supplies just what follows it. A failure reaches the caller as the outcome,
 * and the caller decides whether to present the second alert.
 */
#include "ClearHistoryAlert.h"

#include "Localized.h"
#include "ScanHistory.h"

std::shared_ptr<AlertController> makeClearHistoryAlert(std::function<void(const Status& outcome)> done) {
  auto alert = std::make_shared<AlertController>(
      localized("ClearHistoryAlert", "Clear History?"),
      localized("ClearHistoryAlert", "Every scan kept on this device, with its photo, will be removed."),
      AlertControllerStyle::alert);
  alert->addAction({localized("ClearHistoryAlert", "Cancel"), AlertActionStyle::cancel, nullptr});
  alert->addAction({localized("ClearHistoryAlert", "Clear"), AlertActionStyle::destructive,
                    [done = std::move(done)](const AlertAction&) {
                      Status outcome = ScanHistory::store()->removeAll();
                      // An empty `done` is allowed; the history is cleared all the same.
                      if (done) done(outcome);
                    }});
  return alert;
}

std::shared_ptr<AlertController> makeClearHistoryFailedAlert(const Error& error) {
  auto alert = std::make_shared<AlertController>(localized("ClearHistoryAlert", "History Not Cleared"), error.message,
                                                 AlertControllerStyle::alert);
  alert->addAction({localized("ClearHistoryAlert", "OK"), AlertActionStyle::defaultStyle, nullptr});
  return alert;
}

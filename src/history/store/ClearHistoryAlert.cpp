#include "ClearHistoryAlert.h"

#include "ScanHistory.h"

std::shared_ptr<AlertController> makeClearHistoryAlert(std::function<void(const Status& outcome)> done) {
  auto alert = std::make_shared<AlertController>(
      "Clear History?", "Every scan kept on this device, with its photo, will be removed.", AlertControllerStyle::alert);
  alert->addAction({"Cancel", AlertActionStyle::cancel, nullptr});
  alert->addAction({"Clear", AlertActionStyle::destructive, [done = std::move(done)](const AlertAction&) {
                      Status outcome = ScanHistory::store()->removeAll();
                      if (done) done(outcome);
                    }});
  return alert;
}

std::shared_ptr<AlertController> makeClearHistoryFailedAlert(const Error& error) {
  auto alert = std::make_shared<AlertController>("History Not Cleared", error.message, AlertControllerStyle::alert);
  alert->addAction({"OK", AlertActionStyle::defaultStyle, nullptr});
  return alert;
}

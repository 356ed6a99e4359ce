/*
 * Asks for feedback once and acts on the answer. askAppFeedback() sets the stored flag, then
 * presents the form with two closures. Each closes the form and, when that is done, logs the
 * answer and stores it as true or false under one shared key. The favourable path ends in a review
 * request, the unfavourable one in openSupportMail().
 */
#include "CanAskAppFeedback.h"

#include "Console.h"
#include "FeedbackFormViewController.h"
#include "MakerAddresses.h"
#include "PercentEncoding.h"
#include "QRAnalytics.h"
#include "StoreReviewController.h"
#include "URLOpener.h"
#include "UserSettings.h"
#include "ViewController.h"

namespace {

// The adopter behind a weakly held screen, if both are still there.
std::shared_ptr<CanAskAppFeedback> adopter(const std::shared_ptr<ViewController>& screen) {
  // The two types are unrelated bases of one object, hence the dynamic cast; a null screen gives
  // null.
  return std::dynamic_pointer_cast<CanAskAppFeedback>(screen);
}

}  // namespace

void CanAskAppFeedback::askAppFeedback() {
  auto& settings = UserSettings::shared();
  if (settings.userDefaults->boolForKey(settings.didRequestKey)) return;
  settings.userDefaults->set(true, settings.didRequestKey);

  auto screen = feedbackPresenter();
  if (!screen) return;
  std::weak_ptr<ViewController> weakScreen = screen;

  FeedbackFormViewController::Dependencies dependencies;
  dependencies.productName = kProductName;
  dependencies.favourableAnswer = [weakScreen] {
    auto presenter = weakScreen.lock();
    if (!presenter) return;
    // The rest waits for the dismissal because the review prompt goes over the front-most screen,
    // which until then is this form.
    presenter->dismiss(true, [] {
      QRAnalytics::log("positive_review");
      auto& settings = UserSettings::shared();
      settings.userDefaults->set(true, settings.achievedSuccessKey);
      StoreReviewController::requestReview();
    });
  };
  dependencies.unfavourableAnswer = [weakScreen] {
    auto presenter = weakScreen.lock();
    if (!presenter) return;
    presenter->dismiss(true, [weakScreen] {
      QRAnalytics::log("negative_review");
      auto& settings = UserSettings::shared();
      settings.userDefaults->set(false, settings.achievedSuccessKey);
      // Locked afresh, as the screen may have gone while the form was closing.
      if (auto self = adopter(weakScreen.lock())) self->openSupportMail();
    });
  };
  FeedbackFormViewController::presentFrom(screen, std::move(dependencies));
}

std::optional<std::string> CanAskAppFeedback::supportMailURL() {
  std::string address = std::string("mailto:") + MakerAddresses::kSupportEmail + "?subject=" + kSupportSubject;
  auto encoded = addingPercentEncoding(address, URLCharacterSet::urlQueryAllowed);
  // Spaces in the subject become %20, as in "?subject=Support%20Request%20for%20Woofsy"; a result
  // without a scheme is refused too.
  if (!encoded || urlScheme(*encoded).empty()) return std::nullopt;
  return encoded;
}

void CanAskAppFeedback::openSupportMail() {
  auto url = supportMailURL();
  if (!url) return;
  auto opener = URLOpener::shared();
  if (opener->canOpenURL(*url)) {
    opener->open(*url, nullptr);
  } else {
    Console::print("Failed to open mail");
  }
}

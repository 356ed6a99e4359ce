#include "StoreReviewController.h"

#include <chrono>
#include <sstream>

#include "AlertController.h"
#include "Application.h"
#include "Localized.h"
#include "MakerAddresses.h"
#include "MakerPages.h"
#include "StateDirectories.h"
#include "UserDefaults.h"
#include "Window.h"

namespace {

constexpr const char* kPromptTimesKey = "PROMPT_TIMES";

std::shared_ptr<StoreReviewController>& installed() {
  static std::shared_ptr<StoreReviewController> controller;
  return controller;
}

// Kept apart from the app's settings: it is the prompt's own memory. Opened
// per use: a prompt is rare, and $WOOFSY_HOME may change between uses.
std::unique_ptr<UserDefaults> promptStore() {
  return std::make_unique<UserDefaults>(StateDirectories::data() / "review-prompts.sqlite");
}

std::shared_ptr<ViewController> frontMostScreen() {
  auto window = Application::shared().keyWindow();
  if (!window) return nullptr;
  auto screen = window->rootViewController();
  while (screen && screen->presentedViewController()) screen = screen->presentedViewController();
  return screen;
}

}  // namespace

void StoreReviewController::requestReview() { shared()->handleReviewRequest(); }

std::shared_ptr<StoreReviewController> StoreReviewController::shared() {
  if (!installed()) installed() = std::make_shared<InAppReviewPrompt>();
  return installed();
}

void StoreReviewController::install(std::shared_ptr<StoreReviewController> controller) {
  installed() = std::move(controller);
}

InAppReviewPrompt::InAppReviewPrompt(std::function<double()> now) : now_(std::move(now)) {
  if (!now_) {
    now_ = [] {
      using namespace std::chrono;
      return duration<double>(system_clock::now().time_since_epoch()).count();
    };
  }
}

std::vector<double> InAppReviewPrompt::shownTimes() const {
  std::vector<double> times;
  std::istringstream list(promptStore()->stringForKey(kPromptTimesKey).value_or(""));
  double time = 0;
  while (list >> time) times.push_back(time);
  return times;
}

void InAppReviewPrompt::handleReviewRequest() {
  if (shownThisRun_) return;
  auto times = shownTimes();
  double now = now_();
  // A time in the future means the clock was set back: wait from now instead.
  if (!times.empty() && (now - times.back() < kMinimumInterval || times.back() > now)) return;
  auto screen = frontMostScreen();
  // Nothing to show it over, or the screen is busy with a screen of its own
  // going: this request lapses, as the platform's may.
  if (!screen || !screen->isVisible()) return;

  auto alert = std::make_shared<AlertController>(
      localized("StoreReviewController", "Enjoying Woofsy?"),
      localized("StoreReviewController", "Tap Rate Woofsy to leave a review in the store. Thank you!"),
      AlertControllerStyle::alert);
  alert->addAction({localized("StoreReviewController", "Rate Woofsy"), AlertActionStyle::defaultStyle,
                    [](const AlertAction&) { openMakerPage(MakerAddresses::kDeveloperPage); }});
  alert->addAction({localized("StoreReviewController", "Not Now"), AlertActionStyle::cancel, nullptr});
  screen->present(alert, true);
  shownThisRun_ = true;

  times.push_back(now);
  std::ostringstream list;
  list.precision(17);
  for (double t : times) list << t << ' ';
  promptStore()->set(list.str(), kPromptTimesKey);
}

#pragma once

#include <functional>
#include <memory>
#include <vector>

// Asks for a review in the store. A screen only requests; whether a prompt
// actually shows is decided here, and the caller never learns the outcome.
//
// The app's one is an in-app prompt ("Enjoying Woofsy?") over the key
// window's front-most screen. Screens may request on every appearance, so it
// keeps the pace a person would accept: never twice in one run and never
// sooner than 120 days after it was last shown (the times are kept in
// review-prompts.sqlite in StateDirectories::data()). Its "Rate Woofsy"
// button opens the maker's store page. Tests install a recording one. Main
// queue only.
class StoreReviewController {
 public:
  virtual ~StoreReviewController() = default;

  static void requestReview();
  static std::shared_ptr<StoreReviewController> shared();
  // nullptr restores the in-app prompt.
  static void install(std::shared_ptr<StoreReviewController> controller);

  virtual void handleReviewRequest() = 0;
};

// The in-app prompt described above.
class InAppReviewPrompt final : public StoreReviewController {
 public:
  static constexpr double kMinimumInterval = 120.0 * 24 * 60 * 60;

  // One per run: the run's memory is the object's. `now` gives wall-clock
  // seconds (persisted, so not the steady clock).
  explicit InAppReviewPrompt(std::function<double()> now = nullptr);
  void handleReviewRequest() override;

  // Every time the prompt was shown, oldest first.
  std::vector<double> shownTimes() const;

 private:
  std::function<double()> now_;
  bool shownThisRun_ = false;
};

#pragma once

#include <functional>
#include <memory>
#include <vector>

// Asks for a review in the store. A screen only requests; whether a prompt
// actually shows is decided here, and the caller never learns the outcome.
//
// The app's one is an in-app prompt ("Enjoying Woofsy?") over the key
// window's front-most screen, shown at most three times in any 365 days
// (the times are kept in review-prompts.sqlite in StateDirectories::data());
// its "Rate Woofsy" button opens the maker's store page. Tests install a
// recording one. Main queue only.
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
  static constexpr int kPromptsPerYear = 3;
  static constexpr double kYear = 365.0 * 24 * 60 * 60;

  // `now` gives wall-clock seconds (persisted, so not the steady clock).
  explicit InAppReviewPrompt(std::function<double()> now = nullptr);
  void handleReviewRequest() override;

  // When the prompt was shown within the last year, oldest first.
  std::vector<double> recentPrompts() const;

 private:
  std::function<double()> now_;
};

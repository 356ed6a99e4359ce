#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Controls.h"
#include "ViewController.h"

// The feedback form: asks "Do you enjoy <product>?" with a favourable and an
// unfavourable answer. It never closes itself: each answer calls the matching
// action of its dependencies, and the action closes it. Presented modally
// over the screen that asks; main queue.
class FeedbackFormViewController : public ViewController {
 public:
  static constexpr const char* kClassName = "FeedbackFormViewController";

  // What the form needs from the screen that shows it.
  struct Dependencies {
    std::string productName;
    std::function<void()> favourableAnswer;
    std::function<void()> unfavourableAnswer;
  };

  // Presents a new form over `presenter`, animated.
  static void presentFrom(const std::shared_ptr<ViewController>& presenter, Dependencies dependencies);

  explicit FeedbackFormViewController(Dependencies dependencies);

  const Dependencies dependencies;
  std::shared_ptr<Label> questionLabel;
  std::shared_ptr<Label> messageLabel;
  std::shared_ptr<Button> favourableButton;
  std::shared_ptr<Button> unfavourableButton;

 protected:
  void loadView() override;

 private:
  void favourableTapped();
  void unfavourableTapped();
};

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Controls.h"
#include "Haptics.h"
#include "OnboardingDelegate.h"
#include "ViewController.h"

// The first screen of a fresh install: three pages of picture, title, message
// and one button; the last button hands over to the delegate. Main queue.
// The screen marks the onboarding as shown as soon as it is on screen.
class OnboardingViewControllerV2 : public ViewController {
 public:
  static constexpr const char* kClassName = "OnboardingViewControllerV2";
  static constexpr double kPageTransitionDuration = 0.3;

  struct OnboardingPage {
    std::string title;
    std::string message;
    std::string buttonTitle;
    Image image;
  };

  // Builds the pages; a missing page picture stops the program.
  OnboardingViewControllerV2();

  std::shared_ptr<ImageView> backgroundImageView;
  std::shared_ptr<View> overlayView;
  std::shared_ptr<Button> continueButton;
  std::shared_ptr<Label> descriptionLabel;
  std::shared_ptr<Label> titleLabel;

  int currentPage = 0;
  // Held weakly: the delegate (the scene delegate) owns the window that owns
  // this screen, so a strong hold would keep all of them alive for good.
  std::weak_ptr<OnboardingDelegate> delegate;
  ImpactFeedbackGenerator feedbackGenerator{ImpactStyle::medium};
  const std::vector<OnboardingPage> pages;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::lightContent; }

  void continueTapped();
  // Space and Enter move on, like the button.
  std::vector<KeyCommand> keyCommands() override;

 protected:
  void loadView() override;

 private:
  void showCurrentPage();
};

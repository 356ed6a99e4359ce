#pragma once

#include "NavigationController.h"

// The navigation controller every screen after the onboarding lives in; it
// gives the bar the app's look.
class MainNavigationController : public NavigationController {
 public:
  static constexpr const char* kClassName = "MainNavigationController";

  explicit MainNavigationController(std::shared_ptr<ViewController> rootViewController)
      : NavigationController(std::move(rootViewController), kClassName) {}

  void viewDidLoad() override;
};

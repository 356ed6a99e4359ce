#pragma once

#include <memory>

#include "Application.h"
#include "OnboardingDelegate.h"
#include "Window.h"

// Creates the window when the scene connects and picks the first screen: the
// onboarding on a fresh install, otherwise the scan screen in the navigation
// controller. Main queue.
class SceneDelegate : public WindowSceneDelegate,
                      public OnboardingDelegate,
                      public std::enable_shared_from_this<SceneDelegate> {
 public:
  std::shared_ptr<Window> window;

  void sceneWillConnectTo(const std::shared_ptr<Scene>& scene) override;
  void onboardingDidFinish() override;
};

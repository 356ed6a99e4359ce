#include "SceneDelegate.h"

#include "MainNavigationController.h"
#include "OnboardingViewControllerV2.h"
#include "ScanViewController.h"
#include "UserSettings.h"

void SceneDelegate::sceneWillConnectTo(const std::shared_ptr<Scene>& scene) {
  auto windowScene = std::dynamic_pointer_cast<WindowScene>(scene);
  if (!windowScene) return;
  window = std::make_shared<Window>(windowScene);

  auto& settings = UserSettings::shared();
  std::shared_ptr<ViewController> root;
  if (settings.userDefaults->boolForKey(settings.didShowOnboardingKey)) {
    root = std::make_shared<MainNavigationController>(std::make_shared<ScanViewController>());
  } else {
    auto onboarding = std::make_shared<OnboardingViewControllerV2>();
    onboarding->delegate = shared_from_this();
    root = onboarding;
  }
  window->setRootViewController(root);
  window->makeKeyAndVisible();
}

void SceneDelegate::onboardingDidFinish() {
  auto navigation = std::make_shared<MainNavigationController>(std::make_shared<ScanViewController>());
  if (window) {
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
  }
}

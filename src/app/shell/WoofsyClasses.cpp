/*
 * Fills two registries with factories keyed by class name: the application object gets the
 * delegates, the storyboard "Main" gets the screens. Each factory makes a new object per call, so
 * nothing is built while registering. The sample screens are added last, through their own
 * function.
 */
#include "WoofsyClasses.h"

#include "AppDelegate.h"
#include "Application.h"
#include "BreedBrowserViewController.h"
#include "HistoryViewController.h"
#include "SampleScreens.h"
#include "SceneDelegate.h"
#include "OnboardingViewControllerV2.h"
#include "ScanViewController.h"
#include "SettingsViewController.h"
#include "Storyboard.h"

void registerWoofsyClasses() {
  auto& application = Application::shared();
  application.registerDelegateClass("AppDelegate", [] { return std::make_shared<AppDelegate>(); });
  application.registerSceneDelegateClass("SceneDelegate", [] { return std::make_shared<SceneDelegate>(); });
  // Must be the same name as the one registered just above, since the scene delegate is picked by
  // this string.
  application.setSceneDelegateClassName("SceneDelegate");

  // Every screen with a layout is an entry, so each can be built from the
  // storyboard by name (the self-test builds them all with their layouts).
  auto& main = Storyboard::named("Main");
  // The key is the screen's own kClassName, so the storyboard entry and the class can't drift
  // apart.
  main.registerViewController(SettingsViewController::kClassName,
                              [] { return std::make_shared<SettingsViewController>(); });
  main.registerViewController(ScanViewController::kClassName, [] { return std::make_shared<ScanViewController>(); });
  main.registerViewController(OnboardingViewControllerV2::kClassName,
                              [] { return std::make_shared<OnboardingViewControllerV2>(); });
  main.registerViewController(HistoryViewController::kClassName, [] { return std::make_shared<HistoryViewController>(); });
  main.registerViewController(BreedBrowserViewController::kClassName,
                              [] { return std::make_shared<BreedBrowserViewController>(); });
  registerSampleScreens();
}

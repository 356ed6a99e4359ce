#include "WoofsyClasses.h"

#include "AppDelegate.h"
#include "Application.h"
#include "SceneDelegate.h"
#include "SettingsViewController.h"
#include "Storyboard.h"

void registerWoofsyClasses() {
  auto& application = Application::shared();
  application.registerDelegateClass("AppDelegate", [] { return std::make_shared<AppDelegate>(); });
  application.registerSceneDelegateClass("SceneDelegate", [] { return std::make_shared<SceneDelegate>(); });
  application.setSceneDelegateClassName("SceneDelegate");

  Storyboard::named("Main").registerViewController(SettingsViewController::kClassName,
                                                   [] { return std::make_shared<SettingsViewController>(); });
}

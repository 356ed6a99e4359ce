#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ViewController.h"

// How the navigation bar looks in one of its states.
struct NavigationBarAppearance {
  std::optional<Color> shadowColor;
  std::optional<BlurEffectStyle> backgroundEffect;
  bool operator==(const NavigationBarAppearance&) const = default;
};

struct NavigationBar {
  std::optional<NavigationBarAppearance> standardAppearance;
  std::optional<NavigationBarAppearance> scrollEdgeAppearance;
  std::optional<NavigationBarAppearance> compactAppearance;
};

// A stack of screens with a bar on top. Owns the screens on its stack and
// forwards appearance to the one on top.
class NavigationController : public ViewController {
 public:
  static constexpr double kPushTransitionDuration = 0.35;

  explicit NavigationController(std::shared_ptr<ViewController> rootViewController,
                                std::string className = "UINavigationController");

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
  std::shared_ptr<ViewController> topViewController() const;

  void pushViewController(std::shared_ptr<ViewController> viewController, bool animated);
  // Pops the top screen unless it is the root; returns it.
  std::shared_ptr<ViewController> popViewController(bool animated);

  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated);
  NavigationBar& navigationBar() { return bar_; }
  const NavigationBar& navigationBar() const { return bar_; }
  // The bar's look changed (after viewDidLoad set the appearances).
  void navigationBarAppearanceDidChange() { notify("barAppearance"); }

  // Esc and Alt+Left go back while there is a screen to go back to.
  std::vector<KeyCommand> keyCommands() override;

  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  void adopt(const std::shared_ptr<ViewController>& child);

  std::vector<std::shared_ptr<ViewController>> stack_;
  bool barHidden_ = false;
  NavigationBar bar_;
};

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Connections.h"
#include "Controls.h"
#include "Graphics.h"
#include "KeyCommand.h"
#include "View.h"

class NavigationController;

// How a presented screen covers the one below: a sheet (automatic) or the
// whole window.
enum class ModalPresentationStyle { automatic, fullScreen };

// The right-hand bar button of a screen's navigation item.
enum class BarButtonSystemItem { none, action };
struct BarButtonItem {
  BarButtonSystemItem systemItem = BarButtonSystemItem::none;
  std::function<void()> action;
};

// One screen. Lives on the main queue; owned by its container (a window, a
// navigation controller or the screen that presented it).
//
// The "nib" of a screen is its loadView(): it creates the root view and the
// outlets and connects them by name, with the actions the layout may call.
// The interface resource resources/qml/<className()>.qml lays them out and
// refers to them by those names; a name the screen does not have is a
// programming error that stops the program.
class ViewController : public std::enable_shared_from_this<ViewController> {
 public:
  using Observer = std::function<void(const std::string& change)>;

  explicit ViewController(std::string className);
  virtual ~ViewController() = default;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // The plain class name: the storyboard identifier and the layout's name.
  const std::string& className() const { return className_; }

  const std::shared_ptr<View>& view();
  bool isViewLoaded() const { return view_ != nullptr; }
  void loadViewIfNeeded();

  // Lifecycle, called by the containers.
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  virtual void viewDidLayoutSubviews() {}
  virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::defaultStyle; }
  // The keys this screen answers while it is at the front (KeyCommandRouter),
  // asked for at each key press.
  virtual std::vector<KeyCommand> keyCommands() { return {}; }

  // Drives the lifecycle calls; containers use these.
  void beginAppearanceTransition(bool isAppearing, bool animated);
  void endAppearanceTransition();
  bool isVisible() const { return visible_; }

  // Outlets and actions, as connected by loadView().
  std::shared_ptr<View> outlet(const std::string& name) const { return connections_.outlet(name); }
  const std::map<std::string, std::shared_ptr<View>>& outlets() const { return connections_.outlets(); }
  bool hasAction(const std::string& name) const { return connections_.hasAction(name); }
  // Runs the named action (the layout's button or gesture). Unknown names stop
  // the program: the layout and the screen disagree.
  void sendAction(const std::string& name);

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const BarButtonItem& rightBarButtonItem() const { return rightBarButtonItem_; }
  void setRightBarButtonItem(BarButtonItem item);

  std::shared_ptr<NavigationController> navigationController() const { return navigationController_.lock(); }

  // Modal presentation. Completions run on the main queue once the
  // presentation or dismissal has finished (after its animation).
  void present(std::shared_ptr<ViewController> viewController, bool animated,
               std::function<void()> completion = nullptr);
  // Dismisses what this screen presented, or this screen when it was presented.
  void dismiss(bool animated, std::function<void()> completion = nullptr);
  const std::shared_ptr<ViewController>& presentedViewController() const { return presented_; }
  ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
  void setModalPresentationStyle(ModalPresentationStyle style) { modalPresentationStyle_ = style; }
  std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }

  int addObserver(Observer observer);
  void removeObserver(int token);

  static constexpr double kModalTransitionDuration = 0.3;

 protected:
  // Creates the root view and connects the outlets; subclasses call the base first.
  virtual void loadView();
  void connectOutlet(const std::string& name, std::shared_ptr<View> view) {
    connections_.connectOutlet(name, std::move(view));
  }
  void connectAction(const std::string& name, std::function<void()> action) {
    connections_.connectAction(name, std::move(action));
  }
  // Connects `name` to a member function, holding the screen weakly and
  // keeping it alive while the action runs (an action may replace it).
  // With a `sender`, the button's taps send it too, while the button is enabled.
  template <typename T>
  void connectAction(const std::string& name, void (T::*method)(), const std::shared_ptr<Button>& sender = nullptr) {
    connections_.connectAction(name, std::static_pointer_cast<T>(shared_from_this()), method, sender);
  }
  // Runs `then` after a transition of `duration` when animated, else at once.
  static void afterTransition(bool animated, double duration, std::function<void()> then);

  void notify(const std::string& change);

 private:
  friend class NavigationController;

  std::string className_;
  std::shared_ptr<View> view_;
  Connections connections_;
  std::string title_;
  BarButtonItem rightBarButtonItem_;
  std::weak_ptr<NavigationController> navigationController_;
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::automatic;
  bool visible_ = false;
  bool appearing_ = false;
  bool appearanceAnimated_ = false;
  std::map<int, Observer> observers_;
  int nextObserverToken_ = 0;
};

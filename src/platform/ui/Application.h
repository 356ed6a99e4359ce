#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Window.h"

class Application;

class Scene {
 public:
  virtual ~Scene() = default;
};
// A scene that shows windows; the only kind a desktop has.
class WindowScene : public Scene {};

// The app's delegate: told once when the process has launched.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual bool didFinishLaunchingWithOptions(Application& application,
                                             const std::map<std::string, std::string>& launchOptions) = 0;
};

// The delegate of the window scene: creates the window and its first screen.
class WindowSceneDelegate {
 public:
  virtual ~WindowSceneDelegate() = default;
  virtual void sceneWillConnectTo(const std::shared_ptr<Scene>& scene) = 0;
};

// The process-wide application object (main queue only). Delegate classes are
// registered by name, as a bundle's configuration names them; launch() runs the
// launch sequence and connects one window scene. The Qt front end then draws
// the key window; tests drive it headless.
class Application {
 public:
  static Application& shared();
  // Forgets everything, as a new process would. For tests.
  static void resetForTesting();

  using DelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;
  using SceneDelegateFactory = std::function<std::shared_ptr<WindowSceneDelegate>()>;
  void registerDelegateClass(std::string name, DelegateFactory factory);
  void registerSceneDelegateClass(std::string name, SceneDelegateFactory factory);
  // The scene configuration: which registered class delegates window scenes.
  void setSceneDelegateClassName(std::string name) { sceneDelegateClassName_ = std::move(name); }

  // Creates the delegate named `delegateClassName`, runs its launch, then
  // connects a window scene. Returns what the launch returned. An unknown
  // class name is a programming error that stops the program.
  bool launch(const std::vector<std::string>& arguments, std::string_view delegateClassName);

  const std::vector<std::string>& arguments() const { return arguments_; }
  const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
  const std::shared_ptr<WindowSceneDelegate>& sceneDelegate() const { return sceneDelegate_; }
  const std::shared_ptr<WindowScene>& windowScene() const { return scene_; }

  std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
  void setKeyWindow(const std::shared_ptr<Window>& window);
  // Called when the key window changes. One observer at a time; the token
  // lets its owner remove it without removing a later one.
  int setKeyWindowObserver(std::function<void()> observer) {
    keyWindowObserver_ = std::move(observer);
    return ++keyWindowObserverToken_;
  }
  void removeKeyWindowObserver(int token) {
    if (token == keyWindowObserverToken_) keyWindowObserver_ = nullptr;
  }

  // Ends the app as closing its window does (Ctrl+Q, Ctrl+W): the front end
  // installs how. Without a handler (tests, the CLI) the request is only
  // counted.
  void requestQuit();
  void setQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }
  int quitRequests() const { return quitRequests_; }

 private:
  std::map<std::string, DelegateFactory, std::less<>> delegateClasses_;
  std::map<std::string, SceneDelegateFactory, std::less<>> sceneDelegateClasses_;
  std::string sceneDelegateClassName_ = "SceneDelegate";
  std::vector<std::string> arguments_;
  std::shared_ptr<ApplicationDelegate> delegate_;
  std::shared_ptr<WindowSceneDelegate> sceneDelegate_;
  std::shared_ptr<WindowScene> scene_;
  std::weak_ptr<Window> keyWindow_;
  std::function<void()> keyWindowObserver_;
  int keyWindowObserverToken_ = 0;
  std::function<void()> quitHandler_;
  int quitRequests_ = 0;
};

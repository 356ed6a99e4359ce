/*
 * Holds the one Application and runs its launch. The delegate classes are looked up by name, so
 * the application delegate's must be registered before launch. That delegate hears of the launch
 * first; then the scene is created and handed to its own delegate.
 */
#include "Application.h"

#include "Console.h"

namespace {
// Keeps a pointer rather than the object, so resetForTesting can drop it and the next shared()
// builds a new one. References taken before a reset are then no longer valid.
std::unique_ptr<Application>& instance() {
  static std::unique_ptr<Application> application;
  return application;
}
}  // namespace

Application& Application::shared() {
  if (!instance()) instance() = std::make_unique<Application>();
  return *instance();
}

void Application::resetForTesting() { instance().reset(); }

void Application::registerDelegateClass(std::string name, DelegateFactory factory) {
  delegateClasses_[std::move(name)] = std::move(factory);
}

void Application::registerSceneDelegateClass(std::string name, SceneDelegateFactory factory) {
  sceneDelegateClasses_[std::move(name)] = std::move(factory);
}

bool Application::launch(const std::vector<std::string>& arguments, std::string_view delegateClassName) {
  arguments_ = arguments;
  auto delegateClass = delegateClasses_.find(delegateClassName);
  if (delegateClass == delegateClasses_.end()) {
    Console::fatal("no application delegate class named " + std::string(delegateClassName));
  }
  delegate_ = delegateClass->second();
  bool launched = delegate_->didFinishLaunchingWithOptions(*this, {});

  scene_ = std::make_shared<WindowScene>();
  // Looked up after the application delegate has run, so that delegate can still register the
  // scene class or set its name. The scene is connected even when the launch returned false.
  auto sceneClass = sceneDelegateClasses_.find(sceneDelegateClassName_);
  if (sceneClass == sceneDelegateClasses_.end()) {
    Console::fatal("no scene delegate class named " + sceneDelegateClassName_);
  }
  sceneDelegate_ = sceneClass->second();
  sceneDelegate_->sceneWillConnectTo(scene_);
  return launched;
}

void Application::setKeyWindow(const std::shared_ptr<Window>& window) {
  if (keyWindow_.lock() == window) return;
  // Stored before the observer runs, so the observer already sees the new window in keyWindow().
  keyWindow_ = window;
  if (keyWindowObserver_) keyWindowObserver_();
}

void Application::requestQuit() {
  ++quitRequests_;
  if (quitHandler_) quitHandler_();
}

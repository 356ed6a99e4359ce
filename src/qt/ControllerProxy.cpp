/*
 * Lets a layout read a screen and act on it without keeping it alive. Most getters lock the weak
 * pointer and work out their answer afresh, falling back to an empty or neutral value when the
 * screen is gone. Answers about navigation and alerts rest on a dynamic cast, so other kinds of
 * screen get the same fallback. The observer added in the constructor turns the controller's
 * change names into signals that make bindings read again, while taps come back through the
 * invokable methods.
 */
#include "ControllerProxy.h"

#include <QColor>

#include "AlertController.h"
#include "Console.h"
#include "Layouts.h"
#include "NavigationController.h"
#include "Renderer.h"
#include "ViewController.h"
#include "ViewProxy.h"

ControllerProxy::ControllerProxy(const std::shared_ptr<ViewController>& controller, Renderer* renderer)
    : QObject(renderer),
      controller_(controller),
      className_(QString::fromStdString(controller->className())),
      renderer_(renderer) {
  // The callback captures this, so the destructor has to remove it from a controller that outlives
  // the proxy. Both bar changes share one signal because barHidden, barShadowColor and barBlurred
  // all notify through it; "stack" also refreshes canGoBack.
  observerToken_ = controller->addObserver([this](const std::string& change) {
    if (change == "title") emit titleChanged();
    if (change == "rightBarButtonItem") emit rightBarButtonChanged();
    if (change == "stack") emit stackChanged();
    if (change == "navigationBarHidden" || change == "barAppearance") emit barChanged();
    if (change == "actions") emit actionsChanged();
    if (change == "presented") emit presentedChanged();
  });
}

ControllerProxy::~ControllerProxy() {
  if (auto controller = controller_.lock()) controller->removeObserver(observerToken_);
}

QUrl ControllerProxy::layout() const { return Layouts::url(className_); }

QString ControllerProxy::title() const {
  auto controller = controller_.lock();
  return controller ? QString::fromStdString(controller->title()) : QString();
}

bool ControllerProxy::lightStatusBar() const {
  auto controller = controller_.lock();
  return controller && controller->preferredStatusBarStyle() == StatusBarStyle::lightContent;
}

QString ControllerProxy::rightBarButton() const {
  auto controller = controller_.lock();
  if (!controller) return {};
  // Only the action item has a name here; a layout sees an empty string for every other item.
  return controller->rightBarButtonItem().systemItem == BarButtonSystemItem::action ? "action" : "";
}

bool ControllerProxy::isNavigation() const {
  return std::dynamic_pointer_cast<NavigationController>(controller_.lock()) != nullptr;
}

QVariantList ControllerProxy::stack() const {
  QVariantList list;
  if (auto navigation = std::dynamic_pointer_cast<NavigationController>(controller_.lock())) {
    for (const auto& child : navigation->viewControllers()) {
      list.append(QVariant::fromValue<QObject*>(renderer_->proxyFor(child)));
    }
  }
  return list;
}

bool ControllerProxy::canGoBack() const {
  auto navigation = std::dynamic_pointer_cast<NavigationController>(controller_.lock());
  // The root alone gives 1 > 1, which is false; one pushed screen makes it 2 > 1.
  return navigation && navigation->viewControllers().size() > 1;
}

bool ControllerProxy::barHidden() const {
  auto navigation = std::dynamic_pointer_cast<NavigationController>(controller_.lock());
  // A screen that is not a navigation controller counts as having its bar hidden.
  return !navigation || navigation->isNavigationBarHidden();
}

QVariant ControllerProxy::barShadowColor() const {
  auto navigation = std::dynamic_pointer_cast<NavigationController>(controller_.lock());
  if (!navigation || !navigation->navigationBar().standardAppearance ||
      !navigation->navigationBar().standardAppearance->shadowColor) {
    // An invalid variant reaches QML as undefined, so a layout can tell a colour that was never
    // set from a transparent one.
    return {};
  }
  const Color& c = *navigation->navigationBar().standardAppearance->shadowColor;
  return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha);
}

bool ControllerProxy::barBlurred() const {
  auto navigation = std::dynamic_pointer_cast<NavigationController>(controller_.lock());
  return navigation && navigation->navigationBar().standardAppearance &&
         navigation->navigationBar().standardAppearance->backgroundEffect.has_value();
}

bool ControllerProxy::isAlert() const {
  return std::dynamic_pointer_cast<AlertController>(controller_.lock()) != nullptr;
}

bool ControllerProxy::fullScreen() const {
  auto controller = controller_.lock();
  return controller && controller->modalPresentationStyle() == ModalPresentationStyle::fullScreen;
}

QString ControllerProxy::message() const {
  auto alert = std::dynamic_pointer_cast<AlertController>(controller_.lock());
  return alert ? QString::fromStdString(alert->message()) : QString();
}

QVariantList ControllerProxy::actions() const {
  QVariantList list;
  if (auto alert = std::dynamic_pointer_cast<AlertController>(controller_.lock())) {
    for (const auto& action : alert->actions()) {
      QVariantMap entry;
      entry["title"] = QString::fromStdString(action.title);
      // Layouts get the bare enum number, so reordering the enum's values changes what they see.
      entry["style"] = static_cast<int>(action.style);
      list.append(entry);
    }
  }
  return list;
}

QVariant ControllerProxy::outlet(const QString& name) {
  auto controller = controller_.lock();
  if (!controller) return {};
  std::string key = name.toStdString();
  // A std::map does not move its entries, so this reference stays valid even if loading the view
  // below adds other outlets.
  auto& proxy = outlets_[key];
  if (!proxy) {
    // A layout may ask before the screen's view exists, so it is loaded before the outlet is
    // looked up. Later calls find the cached proxy and skip both steps.
    controller->loadViewIfNeeded();
    proxy = new ViewProxy(controller->outlet(key), renderer_->images(), this);
  }
  return QVariant::fromValue<QObject*>(proxy);
}

void ControllerProxy::sendAction(const QString& name) {
  if (auto controller = controller_.lock()) controller->sendAction(name.toStdString());
}

void ControllerProxy::chooseAlertAction(int index) {
  if (auto alert = std::dynamic_pointer_cast<AlertController>(controller_.lock())) {
    alert->chooseAction(static_cast<std::size_t>(index));
  }
}

void ControllerProxy::popViewController() {
  if (auto navigation = std::dynamic_pointer_cast<NavigationController>(controller_.lock())) {
    navigation->popViewController(true);
  }
}

void ControllerProxy::rightBarButtonTapped() {
  auto controller = controller_.lock();
  // An item without an action is ignored. The locked pointer keeps the screen alive until the
  // action returns, even if the action takes the screen off its container.
  if (controller && controller->rightBarButtonItem().action) controller->rightBarButtonItem().action();
}

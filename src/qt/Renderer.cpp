/*
 * Bridges the key window's controller tree to QML. attach() subscribes to key-window changes and
 * watchWindow() to the window's root; both end in rootChanged and modalsChanged, after which QML
 * reads root() and modals() again. Those getters take their proxies from one cache, proxies_,
 * keyed by controller address, and prune() later drops the entries whose controller has gone. Keys
 * travel the other way, from keyPressed() through the two translation helpers to KeyCommandRouter.
 */
#include "Renderer.h"

#include <QAccessible>
#include <QJSEngine>
#include <QTimer>
#include <cctype>
#include <optional>
#include <string>

#include "Application.h"
#include "ControllerProxy.h"
#include "KeyCommand.h"
#include "NavigationController.h"
#include "Window.h"

namespace {

// The key as KeyCommand names it; none for keys no screen answers (a bare
// modifier, say).
std::optional<std::string> keyInput(int key) {
  switch (key) {
    case Qt::Key_Space: return KeyInput::space;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyInput::enter;
    case Qt::Key_Escape: return KeyInput::escape;
    case Qt::Key_Left: return KeyInput::leftArrow;
    case Qt::Key_Right: return KeyInput::rightArrow;
    case Qt::Key_Up: return KeyInput::upArrow;
    case Qt::Key_Down: return KeyInput::downArrow;
    case Qt::Key_Backspace: return KeyInput::backspace;
    case Qt::Key_Delete: return KeyInput::deleteKey;
    case Qt::Key_Home: return KeyInput::home;
    case Qt::Key_End: return KeyInput::end;
    // Qt reports Shift+Tab as Key_Backtab; the shift flag from keyModifiers() still tells the two
    // apart.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return KeyInput::tab;
    case Qt::Key_F1: return KeyInput::f1;
    default: break;
  }
  // Qt names printable keys by their character, letters in upper case.
  if (key > Qt::Key_Space && key < 0x7f) return std::string(1, static_cast<char>(std::tolower(key)));
  return std::nullopt;
}

// Modifiers other than these three, such as Meta or the keypad flag, are dropped.
unsigned keyModifiers(int modifiers) {
  unsigned flags = kKeyModifierNone;
  if (modifiers & Qt::ControlModifier) flags |= kKeyModifierControl;
  if (modifiers & Qt::AltModifier) flags |= kKeyModifierAlternate;
  if (modifiers & Qt::ShiftModifier) flags |= kKeyModifierShift;
  return flags;
}

}  // namespace

Renderer* Renderer::current_ = nullptr;

Renderer::Renderer(PixelBufferImageProvider* images, QObject* parent) : QObject(parent), images_(images) {
  current_ = this;
}

Renderer* Renderer::create(QQmlEngine*, QJSEngine*) {
  // Has to come before the return: the engine otherwise owns what a singleton factory hands it and
  // would delete the renderer.
  QJSEngine::setObjectOwnership(current_, QJSEngine::CppOwnership);
  return current_;
}

Renderer::~Renderer() {
  // A newer renderer may already have taken the slot, which must then stay as it is.
  if (current_ == this) current_ = nullptr;
  // Both would otherwise call into a deleted renderer on the next change.
  if (keyWindowObserver_ >= 0) Application::shared().removeKeyWindowObserver(keyWindowObserver_);
  if (auto window = window_.lock()) window->removeObserver(windowObserver_);
}

void Renderer::attach() {
  keyWindowObserver_ =
      Application::shared().setKeyWindowObserver([this] { watchWindow(Application::shared().keyWindow()); });
  // Covers a window that is key already, without waiting for a change.
  watchWindow(Application::shared().keyWindow());
}

void Renderer::watchWindow(const std::shared_ptr<Window>& window) {
  // The token belongs to the old window, so it is handed back before window_ and windowObserver_
  // are overwritten.
  if (auto old = window_.lock()) old->removeObserver(windowObserver_);
  window_ = window;
  if (window) {
    windowObserver_ = window->addObserver([this](const std::string& change) {
      if (change == "root") {
        emit rootChanged();
        emit modalsChanged();
        // The old root goes once QML has let go of it.
        QTimer::singleShot(0, this, [this] { prune(); });
      }
    });
  }
  // Sent for a null window too, so that QML drops the screens of the previous one.
  emit rootChanged();
  emit modalsChanged();
}

bool Renderer::keyPressed(int key, int modifiers, QObject* focusItem) {
  auto window = window_.lock();
  auto input = keyInput(key);
  if (!window || !input) return false;
  // Matched by class name, which also takes in derived items: a Qt Quick Controls TextField
  // inherits QQuickTextInput.
  bool textField = focusItem && (focusItem->inherits("QQuickTextInput") || focusItem->inherits("QQuickTextEdit"));
  return KeyCommandRouter::handleKey(window->rootViewController(), *input, keyModifiers(modifiers), textField);
}

void Renderer::announce(QObject* item) {
  if (!item || !QAccessible::isActive()) return;
  QAccessibleEvent changed(item, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&changed);
  QAccessibleEvent alert(item, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

ControllerProxy* Renderer::root() {
  auto window = window_.lock();
  if (!window || !window->rootViewController()) return nullptr;
  return proxyFor(window->rootViewController());
}

QVariantList Renderer::modals() {
  QVariantList list;
  auto window = window_.lock();
  if (!window || !window->rootViewController()) return list;
  // Presented screens hang off the root or off any screen in its stack; each
  // may present another in turn.
  std::vector<std::shared_ptr<ViewController>> hosts{window->rootViewController()};
  if (auto navigation = std::dynamic_pointer_cast<NavigationController>(window->rootViewController())) {
    for (const auto& child : navigation->viewControllers()) hosts.push_back(child);
  }
  // Each host is a copy because the inner loop walks it down its chain. If the root presents A, A
  // presents B and a screen in the stack presents C, the list is A, B, C.
  for (auto host : hosts) {
    while (host && host->presentedViewController()) {
      host = host->presentedViewController();
      list.append(QVariant::fromValue<QObject*>(proxyFor(host)));
    }
  }
  return list;
}

ControllerProxy* Renderer::proxyFor(const std::shared_ptr<ViewController>& controller) {
  auto it = proxies_.find(controller.get());
  // A freed controller's address may be given to a new one, so finding the key is not enough: the
  // proxy must still stand for this very controller.
  if (it != proxies_.end() && it->second->controller() == controller) return it->second;
  // Deletion waits for the event loop, as QML may still be using the old proxy; its map entry is
  // overwritten below.
  if (it != proxies_.end()) it->second->deleteLater();
  auto* proxy = new ControllerProxy(controller, this);
  connect(proxy, &ControllerProxy::presentedChanged, this, [this] {
    emit modalsChanged();
    // Deferred so that no proxy is dropped while its own signal is being delivered. With this as
    // context, the timer never fires on a destroyed renderer.
    QTimer::singleShot(0, this, [this] { prune(); });
  });
  connect(proxy, &ControllerProxy::stackChanged, this, [this] {
    emit modalsChanged();
    QTimer::singleShot(0, this, [this] { prune(); });
  });
  proxies_[controller.get()] = proxy;
  return proxy;
}

void Renderer::prune() {
  for (auto it = proxies_.begin(); it != proxies_.end();) {
    if (!it->second->isAlive()) {
      it->second->deleteLater();
      it = proxies_.erase(it);
    } else {
      ++it;
    }
  }
}

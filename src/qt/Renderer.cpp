#include "Renderer.h"

#include <QTimer>

#include "Application.h"
#include "ControllerProxy.h"
#include "NavigationController.h"
#include "Window.h"

Renderer::Renderer(QDir layouts, PixelBufferImageProvider* images, QObject* parent)
    : QObject(parent), layouts_(std::move(layouts)), images_(images) {}

Renderer::~Renderer() {
  // Both would otherwise call into a deleted renderer on the next change.
  if (keyWindowObserver_ >= 0) Application::shared().removeKeyWindowObserver(keyWindowObserver_);
  if (auto window = window_.lock()) window->removeObserver(windowObserver_);
}

void Renderer::attach() {
  keyWindowObserver_ =
      Application::shared().setKeyWindowObserver([this] { watchWindow(Application::shared().keyWindow()); });
  watchWindow(Application::shared().keyWindow());
}

void Renderer::watchWindow(const std::shared_ptr<Window>& window) {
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
  emit rootChanged();
  emit modalsChanged();
}

QObject* Renderer::root() {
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
  if (it != proxies_.end() && it->second->controller() == controller) return it->second;
  if (it != proxies_.end()) it->second->deleteLater();
  auto* proxy = new ControllerProxy(controller, this);
  connect(proxy, &ControllerProxy::presentedChanged, this, [this] {
    emit modalsChanged();
    QTimer::singleShot(0, this, [this] { prune(); });
  });
  connect(proxy, &ControllerProxy::stackChanged, this, [this] {
    emit modalsChanged();
    QTimer::singleShot(0, this, [this] { prune(); });
  });
  proxies_[controller.get()] = proxy;
  return proxy;
}

QUrl Renderer::layoutFor(const QString& className) const {
  QString file = layouts_.filePath(className + ".qml");
  return QFileInfo::exists(file) ? QUrl::fromLocalFile(file) : QUrl();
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

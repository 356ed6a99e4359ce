#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <map>
#include <memory>

#include "ControllerProxy.h"

class QJSEngine;
class QQmlEngine;
class PixelBufferImageProvider;
class ViewController;
class Window;

// Draws the app's key window with Qt Quick: exposes its root screen and the
// screens presented over it to the layouts as the singleton "App" (Main.qml
// shows them). GUI thread.
class Renderer : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(App)
  QML_SINGLETON
  Q_PROPERTY(ControllerProxy* root READ root NOTIFY rootChanged)
  Q_PROPERTY(QVariantList modals READ modals NOTIFY modalsChanged)

 public:
  explicit Renderer(PixelBufferImageProvider* images, QObject* parent = nullptr);
  // Stops observing the application and the window.
  ~Renderer() override;

  // The singleton "App" of the layouts: the renderer of the front end being
  // built, which keeps it (the engine never deletes it).
  static Renderer* create(QQmlEngine* engine, QJSEngine* scriptEngine);

  ControllerProxy* root();
  QVariantList modals();

  ControllerProxy* proxyFor(const std::shared_ptr<ViewController>& controller);
  PixelBufferImageProvider* images() const { return images_; }

  // Follows the application's key window from now on.
  void attach();

  // A key nothing on screen took (Qt::Key, Qt::KeyboardModifiers), with the
  // item that has the keyboard focus: the screens at the front decide what
  // it does. True when one did something with it.
  Q_INVOKABLE bool keyPressed(int key, int modifiers, QObject* focusItem);
  // Tells screen readers that `item` has something new to say (its
  // accessible name), as an alert they speak even when the focus is
  // elsewhere: a dog coming into view, say.
  Q_INVOKABLE void announce(QObject* item);

 signals:
  void rootChanged();
  void modalsChanged();

 private:
  void watchWindow(const std::shared_ptr<Window>& window);
  void prune();

  PixelBufferImageProvider* images_;
  std::weak_ptr<Window> window_;
  int windowObserver_ = -1;
  int keyWindowObserver_ = -1;
  std::map<const ViewController*, ControllerProxy*> proxies_;
  // The one the layouts see: the latest made, until it goes.
  static Renderer* current_;
};

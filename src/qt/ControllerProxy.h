#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <map>
#include <memory>
#include <string>

class ViewController;
class ViewProxy;
class Renderer;

// What a layout sees of one screen: its outlets and actions by name, its
// title, and for containers their children; alerts add their message and
// buttons. Holds its screen weakly. GUI thread; owned by the Renderer.
class ControllerProxy : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the renderer makes one for each screen")
  Q_PROPERTY(QString className READ className CONSTANT)
  Q_PROPERTY(QUrl layout READ layout CONSTANT)
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  Q_PROPERTY(bool lightStatusBar READ lightStatusBar CONSTANT)
  Q_PROPERTY(QString rightBarButton READ rightBarButton NOTIFY rightBarButtonChanged)
  Q_PROPERTY(bool isNavigation READ isNavigation CONSTANT)
  Q_PROPERTY(QVariantList stack READ stack NOTIFY stackChanged)
  Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY stackChanged)
  Q_PROPERTY(bool barHidden READ barHidden NOTIFY barChanged)
  Q_PROPERTY(QVariant barShadowColor READ barShadowColor NOTIFY barChanged)
  Q_PROPERTY(bool barBlurred READ barBlurred NOTIFY barChanged)
  Q_PROPERTY(bool isAlert READ isAlert CONSTANT)
  Q_PROPERTY(bool fullScreen READ fullScreen CONSTANT)
  Q_PROPERTY(QString message READ message CONSTANT)
  Q_PROPERTY(QVariantList actions READ actions NOTIFY actionsChanged)

 public:
  ControllerProxy(const std::shared_ptr<ViewController>& controller, Renderer* renderer);
  ~ControllerProxy() override;

  std::shared_ptr<ViewController> controller() const { return controller_.lock(); }
  bool isAlive() const { return !controller_.expired(); }

  QString className() const { return className_; }
  QUrl layout() const;
  QString title() const;
  bool lightStatusBar() const;
  QString rightBarButton() const;
  bool isNavigation() const;
  QVariantList stack() const;
  // A navigation controller with a screen under its top one.
  bool canGoBack() const;
  bool barHidden() const;
  QVariant barShadowColor() const;
  bool barBlurred() const;
  bool isAlert() const;
  // Presented over the whole window rather than as a sheet.
  bool fullScreen() const;
  QString message() const;
  QVariantList actions() const;

  // The outlet `name` (a ViewProxy); a name the screen does not have stops the
  // program, because the layout and the screen disagree. A variant, not a
  // typed object: the proxy's properties are the view's, known only at run
  // time, so layouts hold outlets in `var` properties.
  Q_INVOKABLE QVariant outlet(const QString& name);
  Q_INVOKABLE void sendAction(const QString& name);
  Q_INVOKABLE void chooseAlertAction(int index);
  Q_INVOKABLE void popViewController();
  Q_INVOKABLE void rightBarButtonTapped();

 signals:
  void titleChanged();
  void rightBarButtonChanged();
  void stackChanged();
  void barChanged();
  void actionsChanged();
  void presentedChanged();

 private:
  std::weak_ptr<ViewController> controller_;
  QString className_;
  Renderer* renderer_;
  std::map<std::string, QPointer<ViewProxy>> outlets_;
  int observerToken_ = -1;
};

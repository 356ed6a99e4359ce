#pragma once

#include <QQmlPropertyMap>
#include <memory>

class View;
class PixelBufferImageProvider;

// What a layout sees of one view: its properties by name ("text", "hidden",
// "image", ...), kept current, and the view's gestures. A table view also
// has "sections": its rows, each a CellProxy. Lives on the GUI
// thread, owned by the ControllerProxy of the screen the view belongs to.
class ViewProxy : public QQmlPropertyMap {
  Q_OBJECT
  Q_PROPERTY(QString kind READ kind CONSTANT)

 public:
  ViewProxy(std::shared_ptr<View> view, PixelBufferImageProvider* images, QObject* parent);
  ~ViewProxy() override;

  QString kind() const;
  // The view behind this proxy, for items that draw more than properties.
  const std::shared_ptr<View>& view() const { return view_; }

  // A tap: a button sends its actions (when enabled), any other view runs its
  // tap recognisers.
  Q_INVOKABLE void tap();
  // The user flipped a switch.
  Q_INVOKABLE void toggle(bool on);
  // The user entered `text` into a text field.
  Q_INVOKABLE void enterText(const QString& text);

 signals:
  // The view is about to change as one transition of `duration` seconds; the
  // layout still shows the old look when this arrives.
  void transitionStarted(double duration);

 private:
  void update(const std::string& name);

  std::shared_ptr<View> view_;
  PixelBufferImageProvider* images_;
  int observerToken_ = -1;
};

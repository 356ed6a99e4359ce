/*
 * Mirrors a View into a QML property map. The constructor copies the properties the view already
 * has and then observes it; from there each reported change passes through update(), which
 * converts the value and inserts it under the same name. Gestures go the other way, to the
 * concrete view class found by a cast; toggle() and enterText() do nothing on a view of another
 * class.
 */
#include "ViewProxy.h"

#include <QColor>
#include <QUrl>

#include "CellProxy.h"
#include "Controls.h"
#include "TableView.h"
#include "TextField.h"
#include "PixelBufferImageProvider.h"
#include "View.h"

ViewProxy::ViewProxy(std::shared_ptr<View> view, PixelBufferImageProvider* images, QObject* parent)
    : QQmlPropertyMap(this, parent), view_(std::move(view)), images_(images) {
  // Defaults for views that have not set these; the loop below overwrites them otherwise.
  insert("hidden", false);
  insert("alpha", 1.0);
  for (const auto& [name, value] : view_->properties()) update(name);
  observerToken_ = view_->addObserver([this](const std::string& name) { update(name); });
  if (auto table = std::dynamic_pointer_cast<TableView>(view_)) new TableViewRows(table, images_, this);
}

// The view is shared and may outlive this proxy, which its observer captures by raw pointer.
ViewProxy::~ViewProxy() { view_->removeObserver(observerToken_); }

QString ViewProxy::kind() const { return QString::fromStdString(view_->kind()); }

void ViewProxy::tap() {
  if (auto button = std::dynamic_pointer_cast<Button>(view_)) {
    button->sendActions();
  } else {
    view_->tap();
  }
}

void ViewProxy::toggle(bool on) {
  if (auto control = std::dynamic_pointer_cast<Switch>(view_)) control->userToggle(on);
}

void ViewProxy::enterText(const QString& text) {
  if (auto field = std::dynamic_pointer_cast<TextField>(view_)) field->userSetText(text.toStdString());
}

void ViewProxy::update(const std::string& name) {
  const PropertyValue& value = view_->property(name);
  QVariant converted = std::visit(
      [this](const auto& v) -> QVariant {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) return QVariant();
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, double>) return QVariant(v);
        if constexpr (std::is_same_v<T, std::string>) return QString::fromStdString(v);
        if constexpr (std::is_same_v<T, Color>) return QColor::fromRgbF(v.red, v.green, v.blue, v.alpha);
        if constexpr (std::is_same_v<T, Image>) {
          // A pixel buffer wins over a file; only an image without one becomes a file URL.
          if (v.pixelBuffer()) return images_->urlFor(v.pixelBuffer());
          return QUrl::fromLocalFile(QString::fromStdString(v.file().string())).toString();
        }
      },
      value);
  QString key = QString::fromStdString(name);
  // Must stay ahead of insert(), so the layout hears of the transition before the new count; with
  // no transition recorded the duration is 0.
  if (name == "transitionCount") {
    emit transitionStarted(view_->transitions().empty() ? 0.0 : view_->transitions().back().duration);
  }
  insert(key, converted);
}

#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <functional>
#include <set>

// One Qt application for the whole test program, rendering offscreen.
inline QGuiApplication& qtApplication() {
  static int argc = 1;
  static char name[] = "gui_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* application = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return new QGuiApplication(argc, argv);
  }();
  return *application;
}

inline void runEventsFor(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

inline int distinctColours(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 8) {
    for (int x = 0; x < image.width(); x += 8) colours.insert(image.pixel(x, y));
  }
  return static_cast<int>(colours.size());
}

// Keeps a picture of the window as build/screenshots/<name>; it must show a
// picture, not a blank.
inline void keepScreenshot(const QImage& image, const QString& name) {
  QDir().mkpath(WOOFSY_SCREENSHOTS_DIR);
  EXPECT_GT(distinctColours(image), 20) << "the window should show a picture, not a blank";
  image.save(QString(WOOFSY_SCREENSHOTS_DIR) + "/" + name);
}

// The first visible item under `item`, depth first, that `matches`.
inline QQuickItem* findItem(QQuickItem* item, const std::function<bool(QQuickItem*)>& matches) {
  if (!item->isVisible() || item->opacity() <= 0.01) return nullptr;
  if (matches(item)) return item;
  for (auto* child : item->childItems()) {
    if (auto* found = findItem(child, matches)) return found;
  }
  return nullptr;
}

// The visible text item reading exactly `text`.
inline QQuickItem* findText(QQuickWindow* window, const QString& text) {
  return findItem(window->contentItem(), [&](QQuickItem* item) {
    return item->inherits("QQuickText") && item->property("text").toString() == text;
  });
}

// A visible item of the layout component `component` (its QML file's name).
inline QQuickItem* findComponent(QQuickWindow* window, const QString& component) {
  return findItem(window->contentItem(), [&](QQuickItem* item) {
    return QString(item->metaObject()->className()).startsWith(component + "_QMLTYPE");
  });
}

// A left click on the middle of `item`, as the user's mouse gives it.
inline void click(QQuickWindow* window, QQuickItem* item) {
  QPointF point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QPointF global = window->mapToGlobal(point);
  QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &release);
}

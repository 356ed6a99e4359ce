#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

class AccessibilityProbe;
class QQmlApplicationEngine;
class QQuickWindow;
class Renderer;

// Everything that draws the app with Qt Quick: the main queue on the GUI
// thread, the layouts engine, the renderer of the key window and the image
// provider. Create it after the QGuiApplication, before launching the app.
// Once shown, Application::requestQuit() closes the window, and so does the
// display server destroying it.
class FrontEnd {
 public:
  FrontEnd();
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // Loads every layout and builds each storyboard screen with its layout;
  // returns the problems found (empty when all is well).
  QStringList selfTest();

  // Starts drawing the application's key window; false when the main layout
  // cannot be loaded.
  bool show();
  QQuickWindow* window() const;
  QImage grab() const;
  // The texts of every visible text item, top to bottom: what a person reads.
  QStringList visibleTexts() const;

 private:
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<QQmlApplicationEngine> engine_;
  std::unique_ptr<AccessibilityProbe> accessibilityProbe_;
  class LostWindowFilter;
  std::unique_ptr<LostWindowFilter> lostWindowFilter_;
};

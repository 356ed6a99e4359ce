#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QQuickWindow;

// Lets a test driver outside the process see the window as a screen reader
// does. Listens on the local socket named by WOOFSY_INSPECT_SOCKET (nothing
// happens without it); one request a line, one JSON answer a line:
//   tree              every visible accessible element that has a name, and
//                     every control: role, name, description, screen
//                     rectangle, states; what is on screen, and where to click
//   screenshot FILE   a PNG of the window
// GUI thread; lives as long as the front end.
class AccessibilityProbe : public QObject {
  Q_OBJECT
 public:
  // Starts listening when the environment asks for it; otherwise inert.
  AccessibilityProbe(QQuickWindow* window, QObject* parent = nullptr);
  ~AccessibilityProbe() override;

  // Whether the environment names a socket.
  static bool requested();

  // The accessible tree of `window` as one JSON object.
  static QByteArray describe(QQuickWindow* window);

 private:
  void answer(QLocalSocket* socket);

  QQuickWindow* window_;
  QLocalServer* server_ = nullptr;
};

/*
 * Serves the window's accessibility tree and screenshots over a local socket. The constructor
 * opens the server and hooks each connection's incoming data to answer(), which handles complete
 * lines in order and writes one reply for each. A tree request goes through describe(), where
 * collect() flattens the hierarchy into a single JSON array.
 */
#include "AccessibilityProbe.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QQuickWindow>
#include <iostream>

namespace {

// A role without a name here is reported as its number in text form, so the field is a string
// either way.
QString roleName(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Button: return "button";
    case QAccessible::CheckBox: return "checkbox";
    case QAccessible::StaticText: return "text";
    case QAccessible::EditableText: return "textfield";
    case QAccessible::Graphic: return "image";
    case QAccessible::List: return "list";
    case QAccessible::ListItem: return "listitem";
    case QAccessible::Dialog: return "dialog";
    case QAccessible::AlertMessage: return "alert";
    case QAccessible::Link: return "link";
    case QAccessible::Pane: return "pane";
    case QAccessible::Window: return "window";
    case QAccessible::Heading: return "heading";
    default: return QString::number(static_cast<int>(role));
  }
}

// Walks depth first, so a parent comes before its children in the array. A null node is accepted,
// which covers a missing root or child, and the depth limit bounds the recursion.
void collect(QAccessibleInterface* node, QJsonArray& elements, int depth) {
  if (!node || !node->isValid() || depth > 64) return;
  QAccessible::State state = node->state();
  // Returning here leaves out the whole subtree, not just this node.
  if (state.invisible || state.offscreen) return;
  QString name = node->text(QAccessible::Name);
  QAccessible::Role role = node->role();
  // Printed before the name filter, so the trace also shows nodes that the reply leaves out.
  if (qEnvironmentVariableIsSet("WOOFSY_INSPECT_DEBUG")) std::cerr << depth << " " << int(role) << " " << name.toStdString() << " children " << node->childCount() << "\n";
  // Controls show even without a name: a button a screen reader can only
  // call "button" is a fault a test must be able to see.
  bool control = role == QAccessible::Button || role == QAccessible::CheckBox || role == QAccessible::EditableText ||
                 role == QAccessible::Link || role == QAccessible::ListItem;
  if (!name.isEmpty() || control) {
    QRect rect = node->rect();
    QJsonObject element{{"role", roleName(role)},
                        {"name", name},
                        {"x", rect.x()},
                        {"y", rect.y()},
                        {"width", rect.width()},
                        {"height", rect.height()}};
    if (role == QAccessible::EditableText) element["value"] = node->text(QAccessible::Value);
    QString description = node->text(QAccessible::Description);
    if (!description.isEmpty()) element["description"] = description;
    // The key is present only for checkable elements, so a client can tell "unchecked" from
    // "cannot be checked". The two states below are written only when true.
    if (state.checkable) element["checked"] = bool(state.checked);
    if (state.disabled) element["disabled"] = true;
    if (state.focused) element["focused"] = true;
    elements.append(element);
  }
  // Children are visited even when the node itself was not listed, so an unnamed container doesn't
  // hide its contents.
  for (int i = 0; i < node->childCount(); ++i) collect(node->child(i), elements, depth + 1);
}

}  // namespace

// A variable that is set but empty counts as absent.
bool AccessibilityProbe::requested() { return !qEnvironmentVariableIsEmpty("WOOFSY_INSPECT_SOCKET"); }

AccessibilityProbe::AccessibilityProbe(QQuickWindow* window, QObject* parent) : QObject(parent), window_(window) {
  if (!requested()) return;
  QString path = qEnvironmentVariable("WOOFSY_INSPECT_SOCKET");
  server_ = new QLocalServer(this);
  // Limits the socket to the same user. The option takes effect in listen(), so it has to be set
  // before.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket file left by a crashed process would make listen() fail on Unix, so it is removed
  // first.
  QLocalServer::removeServer(path);
  if (!server_->listen(path)) {
    std::cerr << "woofsy: cannot listen on " << path.toStdString() << ": " << server_->errorString().toStdString()
              << "\n";
    // The program carries on without the probe; server_ exists but has no connections to serve.
    return;
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

AccessibilityProbe::~AccessibilityProbe() {
  // server_ is null when no socket was requested. The object itself is freed by its QObject
  // parent.
  if (server_) server_->close();
}

QByteArray AccessibilityProbe::describe(QQuickWindow* window) {
  QJsonArray elements;
  // A null window has no accessible interface, which yields an empty "elements" array and no
  // "window" entry.
  collect(QAccessible::queryAccessibleInterface(window), elements, 0);
  QJsonObject tree{{"elements", elements}};
  if (window) {
    QRect frame = window->geometry();
    tree["window"] = QJsonObject{{"x", frame.x()}, {"y", frame.y()}, {"width", frame.width()}, {"height", frame.height()}};
  }
  return QJsonDocument(tree).toJson(QJsonDocument::Compact);
}

void AccessibilityProbe::answer(QLocalSocket* socket) {
  // Data may arrive in pieces: an unfinished line stays buffered until the next readyRead, and
  // several requests in one piece are all answered.
  while (socket->canReadLine()) {
    QString request = QString::fromUtf8(socket->readLine()).trimmed();
    QByteArray reply;
    if (request == "tree") {
      reply = describe(window_);
    } else if (request.startsWith("screenshot ")) {
      // 11 is the length of "screenshot " with its space, so "screenshot /tmp/a.png" saves to
      // /tmp/a.png. Trimming has removed the space from a request without a file name, which
      // therefore ends up as unknown.
      bool saved = window_ && window_->grabWindow().save(request.mid(11));
      reply = QJsonDocument(QJsonObject{{"saved", saved}}).toJson(QJsonDocument::Compact);
    } else {
      reply = QJsonDocument(QJsonObject{{"error", "unknown request"}}).toJson(QJsonDocument::Compact);
    }
    // Compact JSON contains no raw line breaks, so the added newline marks the end of the reply.
    socket->write(reply + "\n");
    socket->flush();
  }
}

/*
 * Asks the desktop's portal over D-Bus to show a file chooser and passes the outcome to a
 * completion. run() listens on a request object's path and then sends the call; the Response
 * signal or a failed call leads to finish(), which queues the completion. A set completion_ means
 * a request is pending, requestPath_ is the object being listened to, and requests_ lets a late
 * reply be recognised as stale. The stream operators define how filters are laid out in the
 * message.
 */
#include "PortalFileChooser.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <QUrl>


// Field order is the wire format: operator>> below reads type, then pattern, so both must change
// together.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilterRule& rule) {
  argument.beginStructure();
  argument << rule.type << rule.pattern;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilterRule& rule) {
  argument.beginStructure();
  argument >> rule.type >> rule.pattern;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilter& filter) {
  argument.beginStructure();
  argument << filter.name << filter.rules;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilter& filter) {
  argument.beginStructure();
  argument >> filter.name >> filter.rules;
  argument.endStructure();
  return argument;
}

namespace {

PortalFilter portalFilter(const FileTypeFilter& filter) {
  PortalFilter converted{QString::fromStdString(filter.name), {}};
  // A filter with two patterns becomes one name with two rules, each of type 0, the portal's kind
  // for glob patterns.
  for (const auto& pattern : filter.patterns()) converted.rules.append({0, QString::fromStdString(pattern)});
  return converted;
}

// The portal takes folders as NUL-terminated bytes, not as text.
QByteArray portalPath(const std::filesystem::path& path) {
  QByteArray bytes(path.c_str());
  // QByteArray does not count its own terminator in its size, so the NUL must be added to be sent:
  // "/tmp" travels as five bytes.
  bytes.append('\0');
  return bytes;
}

}  // namespace

// Separates errors that mean nothing answers there, which run() remembers, from passing ones such
// as a timeout, after which the next run() tries again.
bool PortalFileChooser::meansNoPortal(const QDBusError& error) {
  switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::Disconnected:
      return true;
    default:
      return false;
  }
}

PortalFileChooser::PortalFileChooser(QDBusConnection bus, std::function<QString()> parentWindow, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), parentWindow_(std::move(parentWindow)) {
  // The lists need registering as well as their elements, or the filters run() wraps in variants
  // could not be marshalled.
  qDBusRegisterMetaType<PortalFilterRule>();
  qDBusRegisterMetaType<QList<PortalFilterRule>>();
  qDBusRegisterMetaType<PortalFilter>();
  qDBusRegisterMetaType<QList<PortalFilter>>();
}

bool PortalFileChooser::isOffered(const QDBusConnection& bus) {
  if (!bus.isConnected() || !bus.interface()) return false;
  if (bus.interface()->isServiceRegistered(kService).value()) return true;
  // A portal that is not running yet still counts if the bus can start it on demand. This blocks
  // for up to two seconds, and an error reply counts as not offered.
  QDBusMessage ask = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", "ListActivatableNames");
  QDBusMessage answer = bus.call(ask, QDBus::Block, 2000);
  return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
         answer.arguments().front().toStringList().contains(kService);
}

void PortalFileChooser::run(const Request& request, Completion completion) {
  // The replaced request's completion is dropped without being called.
  if (completion_) close();  // one chooser at a time
  completion_ = std::move(completion);
  if (unavailable_ || !bus_.isConnected()) {
    unavailable_ = true;
    finish(Outcome::unavailable);
    return;
  }

  // The request object's path is known before the call, so its answer cannot
  // arrive before we listen for it.
  QString token = QStringLiteral("woofsy%1").arg(++requests_);
  // The portal builds the path from the caller's bus name: ":1.42" becomes "1_42", so the first
  // request ends in "1_42/woofsy1".
  QString sender = bus_.baseService().mid(1).replace('.', '_');
  watch(QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token));

  QVariantMap options{{"handle_token", token}, {"modal", true}};
  if (!request.acceptLabel.empty()) options["accept_label"] = QString::fromStdString(request.acceptLabel);
  if (!request.currentFolder.empty()) options["current_folder"] = portalPath(request.currentFolder);
  if (request.mode == FileChooserMode::save) options["current_name"] = QString::fromStdString(request.currentName);
  if (!request.filters.empty()) {
    QList<PortalFilter> filters;
    for (const auto& filter : request.filters) filters.append(portalFilter(filter));
    options["filters"] = QVariant::fromValue(filters);
    options["current_filter"] = QVariant::fromValue(filters.front());
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                     request.mode == FileChooserMode::save ? "SaveFile" : "OpenFile");
  call << (parentWindow_ ? parentWindow_() : QString()) << QString::fromStdString(request.title) << options;
  // The ten seconds cover only the reply that carries the request's path; the user may take longer
  // to choose, since that answer comes as the Response signal.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, 10000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, generation = requests_](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    if (generation != requests_ || !completion_) return;  // closed or replaced meanwhile
    QDBusPendingReply<QDBusObjectPath> reply = *w;
    if (reply.isError()) {
      unavailable_ = meansNoPortal(reply.error());
      unwatch();
      finish(Outcome::unavailable);
      return;
    }
    // Older portals choose the path themselves.
    QString path = reply.value().path();
    if (path != requestPath_) watch(path);
  });
}

// Does not call the completion, though one finish() has already queued still runs. Raising
// requests_ makes a reply still on its way stale: one sent as 1 finds 2 and is ignored.
void PortalFileChooser::close() {
  if (!requestPath_.isEmpty()) {
    bus_.asyncCall(QDBusMessage::createMethodCall(kService, requestPath_, kRequestInterface, "Close"));
  }
  unwatch();
  completion_ = nullptr;
  ++requests_;
}

void PortalFileChooser::watch(const QString& requestPath) {
  unwatch();
  requestPath_ = requestPath;
  // The slot is looked up by this text at run time, so a changed onResponse signature must be
  // repeated here and in unwatch().
  bus_.connect(kService, requestPath_, kRequestInterface, "Response", this, SLOT(onResponse(uint, QVariantMap)));
}

void PortalFileChooser::unwatch() {
  if (requestPath_.isEmpty()) return;
  bus_.disconnect(kService, requestPath_, kRequestInterface, "Response", this, SLOT(onResponse(uint, QVariantMap)));
  requestPath_.clear();
}

void PortalFileChooser::onResponse(uint response, const QVariantMap& results) {
  if (!completion_) return;
  unwatch();
  if (response == 1) {
    finish(Outcome::cancelled);
    return;
  }
  QStringList uris = results.value("uris").toStringList();
  // Without any URI this stays an empty URL, which is not a local file, so the outcome is
  // unavailable.
  QUrl chosen = uris.isEmpty() ? QUrl() : QUrl(uris.front());
  // A file elsewhere (a phone over MTP, a network share without a local
  // path) cannot be read here; the app's own chooser takes over.
  if (response != 0 || !chosen.isLocalFile()) {
    finish(Outcome::unavailable);
    return;
  }
  finish(Outcome::chosen, chosen.toLocalFile().toStdString());
}

void PortalFileChooser::finish(Outcome outcome, std::filesystem::path file) {
  // Cleared before the completion runs, so the completion may itself call run() without closing
  // anything.
  auto completion = std::move(completion_);
  completion_ = nullptr;
  if (!completion) return;
  // The GUI thread is the main queue; queued, so it never runs inside run().
  QMetaObject::invokeMethod(
      this, [completion, outcome, file = std::move(file)] { completion({outcome, file}); }, Qt::QueuedConnection);
}

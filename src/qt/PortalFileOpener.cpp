#include "PortalFileOpener.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QMetaObject>

#include "PortalFileChooser.h"

namespace {

// Errors that mean there is no portal OpenURI on this bus at all, as opposed
// to one that failed this once.
bool meansNoPortal(const QDBusError& error) {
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

}  // namespace

PortalFileOpener::PortalFileOpener(QDBusConnection bus, std::function<QString()> parentWindow,
                                   std::shared_ptr<FileOpener> fallback, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), parentWindow_(std::move(parentWindow)), fallback_(std::move(fallback)) {}

void PortalFileOpener::open(const std::filesystem::path& file, Completion completion) {
  if (unavailable_ || !bus_.isConnected()) {
    unavailable_ = true;
    fallback_->open(file, std::move(completion));
    return;
  }
  if (completion_) finish(Outcome::cancelled);  // one choice at a time
  int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    completion_ = std::move(completion);
    finish(Outcome::failed);
    return;
  }
  QDBusUnixFileDescriptor handedOver(descriptor);  // keeps its own copy
  ::close(descriptor);
  completion_ = std::move(completion);

  // The request object's path is known before the call, so its answer cannot
  // arrive before we listen for it.
  QString token = QStringLiteral("woofsyopen%1").arg(++requests_);
  QString sender = bus_.baseService().mid(1).replace('.', '_');
  requestPath_ = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
  bus_.connect(PortalFileChooser::kService, requestPath_, PortalFileChooser::kRequestInterface, "Response", this,
               SLOT(onResponse(uint, QVariantMap)));

  QDBusMessage call =
      QDBusMessage::createMethodCall(PortalFileChooser::kService, PortalFileChooser::kPath, kInterface, "OpenFile");
  call << (parentWindow_ ? parentWindow_() : QString()) << QVariant::fromValue(handedOver)
       << QVariantMap{{"handle_token", token}, {"ask", true}};
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, 10000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, generation = requests_, file](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            if (generation != requests_ || !completion_) return;
            QDBusPendingReply<QDBusObjectPath> reply = *w;
            if (!reply.isError()) return;  // the answer comes as the request's Response
            if (meansNoPortal(reply.error())) {
              // No portal after all: the desktop's default application.
              unavailable_ = true;
              auto completion = std::move(completion_);
              completion_ = nullptr;
              fallback_->open(file, std::move(completion));
              return;
            }
            finish(Outcome::failed);
          });
}

void PortalFileOpener::onResponse(uint response, const QVariantMap&) {
  if (!completion_) return;
  finish(response == 0 ? Outcome::opened : response == 1 ? Outcome::cancelled : Outcome::failed);
}

void PortalFileOpener::finish(Outcome outcome) {
  if (!requestPath_.isEmpty()) {
    bus_.disconnect(PortalFileChooser::kService, requestPath_, PortalFileChooser::kRequestInterface, "Response", this,
                    SLOT(onResponse(uint, QVariantMap)));
    requestPath_.clear();
  }
  auto completion = std::move(completion_);
  completion_ = nullptr;
  if (!completion) return;
  // The GUI thread is the main queue; queued, so it never runs inside open().
  QMetaObject::invokeMethod(this, [completion, outcome] { completion(outcome); }, Qt::QueuedConnection);
}

#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "DesktopFileChooser.h"

// One rule of a portal file filter: a glob (type 0) or a MIME type (type 1).
struct PortalFilterRule {
  uint type = 0;
  QString pattern;
};
// A named portal file filter, D-Bus signature (sa(us)).
struct PortalFilter {
  QString name;
  QList<PortalFilterRule> rules;
};
Q_DECLARE_METATYPE(PortalFilterRule)
Q_DECLARE_METATYPE(PortalFilter)
QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilterRule& rule);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilterRule& rule);
QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilter& filter);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilter& filter);

// The desktop's file chooser through the XDG desktop portal
// (org.freedesktop.portal.FileChooser on the session bus): what GNOME, KDE
// and sandboxes show. OpenFile and SaveFile are asked asynchronously; the
// answer comes as the Response signal of the request object. A bus without
// the portal (no session bus, no portal service, no FileChooser interface)
// answers "unavailable", and the answer is kept for the rest of the process
// so the app's own chooser shows at once next time. GUI thread.
class PortalFileChooser : public QObject, public DesktopFileChooser {
  Q_OBJECT
 public:
  // `parentWindow` gives the portal's name for the app's window
  // ("x11:<id>"), so the chooser can sit over it; empty when unknown.
  explicit PortalFileChooser(QDBusConnection bus, std::function<QString()> parentWindow = nullptr,
                             QObject* parent = nullptr);

  // Whether `bus` has a desktop portal, running or ready to start. Asks the
  // bus daemon once, without starting anything.
  static bool isOffered(const QDBusConnection& bus);
  // Whether a call to a portal failed because the bus has no such portal at
  // all (no service, object, interface or method; no bus), as opposed to a
  // portal that failed this once.
  static bool meansNoPortal(const QDBusError& error);

  void run(const Request& request, Completion completion) override;
  void close() override;

  static constexpr const char* kService = "org.freedesktop.portal.Desktop";
  static constexpr const char* kPath = "/org/freedesktop/portal/desktop";
  static constexpr const char* kInterface = "org.freedesktop.portal.FileChooser";
  static constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

 private slots:
  void onResponse(uint response, const QVariantMap& results);

 private:
  void watch(const QString& requestPath);
  void unwatch();
  void finish(Outcome outcome, std::filesystem::path file = {});

  QDBusConnection bus_;
  std::function<QString()> parentWindow_;
  QString requestPath_;
  Completion completion_;
  bool unavailable_ = false;
  int requests_ = 0;
};

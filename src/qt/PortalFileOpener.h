#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "FileOpener.h"

// "Open With…" through the XDG desktop portal
// (org.freedesktop.portal.OpenURI on the session bus): the desktop asks the
// user which application opens the file (OpenFile with "ask"), as GNOME and
// KDE show it. The file goes over as an open descriptor, so the portal need
// not be able to see its folder. A bus without the portal's OpenURI answers
// by handing the file to `fallback` (xdg-open), and from then on the sheet
// offers no choice. GUI thread.
class PortalFileOpener : public QObject, public FileOpener {
  Q_OBJECT
 public:
  PortalFileOpener(QDBusConnection bus, std::function<QString()> parentWindow, std::shared_ptr<FileOpener> fallback,
                   QObject* parent = nullptr);

  bool offersChoice() const override { return !unavailable_; }
  std::optional<std::string> defaultApplicationName(const std::filesystem::path& file) const override {
    return fallback_->defaultApplicationName(file);
  }
  void open(const std::filesystem::path& file, Completion completion) override;

  static constexpr const char* kInterface = "org.freedesktop.portal.OpenURI";

 private slots:
  void onResponse(uint response, const QVariantMap& results);

 private:
  void finish(Outcome outcome);

  QDBusConnection bus_;
  std::function<QString()> parentWindow_;
  std::shared_ptr<FileOpener> fallback_;
  QString requestPath_;
  Completion completion_;
  bool unavailable_ = false;
  int requests_ = 0;
};

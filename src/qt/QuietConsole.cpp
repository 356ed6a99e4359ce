#include "QuietConsole.h"

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>
#include <array>

namespace {

QtMessageHandler previousHandler = nullptr;

// Each with the reason it tells the user nothing they can act on.
constexpr std::array kExpectedNoise{
    // No PulseAudio server (a headless machine, a minimal desktop): sound is
    // optional for every feature, and the app checks for an output itself.
    "PulseAudioService: pa_context_connect() failed",
};

void filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg) {
    for (const char* noise : kExpectedNoise) {
      if (message.startsWith(QLatin1String(noise))) return;
    }
  }
  if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

void quietConsole() {
  previousHandler = qInstallMessageHandler(filter);
  // The developer's own debug output of Qt Multimedia and FFmpeg-based
  // plug-ins, never meant for users.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.multimedia.*.debug=false"));
}

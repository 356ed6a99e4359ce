#include "AppDelegate.h"

#include "AnalyticsClient.h"
#include "Console.h"
#include "SystemLanguageModel.h"
#include "SystemServices.h"

bool AppDelegate::didFinishLaunchingWithOptions(Application&, const std::map<std::string, std::string>&) {
  AnalyticsClient::shared()->configure();
  KeyboardManager::shared().setEnabled(true);
  FileSystem::shared().createDirectoriesIfNeeded();
  auto audioSession = AudioSession::sharedInstance();
  // Sound is a nicety here: a machine without audio output still runs the app.
  (void)audioSession->setCategory(AudioSession::Category::playback);
  (void)audioSession->setActive(true, AudioSession::kNotifyOthersOnDeactivation);
  Console::print(memento);
  // The first result screen reads the model's availability without waiting;
  // asking now means the answer is in by then.
  SystemLanguageModel::defaultModel()->startAvailabilityCheck();
  return true;
}

/*
 * Keeps at most one Qt translator installed and lets localized() answer from it too.
 * installTranslations() begins by removing the previous one, so a locale without a catalogue ends
 * with none rather than the old language.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>
#include <memory>

#include "Bundle.h"
#include "Localized.h"

namespace {

std::unique_ptr<QTranslator>& installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

}  // namespace

void removeTranslations() {
  // The callback goes first and the object last, so neither localized() nor Qt can reach a deleted
  // translator.
  installTranslator(nullptr);
  if (installed()) QCoreApplication::removeTranslator(installed().get());
  installed().reset();
}

bool installTranslations(const QLocale& locale) {
  removeTranslations();
  auto translator = std::make_unique<QTranslator>();
  const QString folder = QString::fromStdString((Bundle::main().resourcePath() / "translations").string());
  if (!translator->load(locale, "woofsy", "_", folder)) return false;
  QCoreApplication::installTranslator(translator.get());
  // Qt holds only the raw pointer; moving the owner leaves the translator at the same address.
  installed() = std::move(translator);
  // QCoreApplication::translate gives the English text back when the
  // catalogue lacks it, which localized() takes as it is.
  installTranslator([](std::string_view context, std::string_view text) -> std::optional<std::string> {
    const std::string contextText(context);
    const std::string sourceText(text);
    return QCoreApplication::translate(contextText.c_str(), sourceText.c_str()).toStdString();
  });
  return true;
}

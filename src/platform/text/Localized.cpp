/*
 * Keeps one process-wide translator, replaced as a whole under a mutex, and fills numbered
 * placeholders in the texts it yields. Translating and filling are separate steps: localized
 * leaves %1 in place for withArguments.
 */
#include "Localized.h"

#include <memory>
#include <mutex>

namespace {

std::mutex& translatorMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<const Translator>& currentTranslator() {
  static std::shared_ptr<const Translator> translator;
  return translator;
}

}  // namespace

void installTranslator(Translator translator) {
  std::shared_ptr<const Translator> installed;
  // An empty function leaves the pointer null, which localized reads as English only.
  if (translator) installed = std::make_shared<const Translator>(std::move(translator));
  std::lock_guard lock(translatorMutex());
  currentTranslator() = std::move(installed);
}

std::string localized(std::string_view context, std::string_view text) {
  std::shared_ptr<const Translator> translator;
  {
    std::lock_guard lock(translatorMutex());
    // The copied pointer keeps the translator alive if another is installed meanwhile, and lets
    // the call run without the lock.
    translator = currentTranslator();
  }
  if (translator && !text.empty()) {
    // An empty answer is an untranslated message, not a wish for no text.
    if (auto translated = (*translator)(context, text); translated && !translated->empty()) return *translated;
  }
  return std::string(text);
}

std::string withArguments(std::string text, std::initializer_list<std::string_view> arguments) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    // One digit counts, so "%12" is argument 1 followed by "2". A number without an argument stays
    // as written, and inserted text is not scanned again.
    if (text[at] == '%' && at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9') {
      const auto index = static_cast<std::size_t>(text[at + 1] - '1');
      if (index < arguments.size()) {
        result += *(arguments.begin() + index);
        ++at;
        continue;
      }
    }
    result += text[at];
  }
  return result;
}

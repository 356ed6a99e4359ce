/*
 * Keeps the one installed desktop chooser in a function-local static, empty until install() fills
 * it, and shared() hands it out.
 */
#include "DesktopFileChooser.h"

namespace {
std::shared_ptr<DesktopFileChooser>& installed() {
  static std::shared_ptr<DesktopFileChooser> chooser;
  return chooser;
}
}  // namespace

std::shared_ptr<DesktopFileChooser> DesktopFileChooser::shared() { return installed(); }

void DesktopFileChooser::install(std::shared_ptr<DesktopFileChooser> chooser) { installed() = std::move(chooser); }

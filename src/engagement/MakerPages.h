#pragma once

#include <memory>
#include <string>

#include "AlertController.h"
#include "Localized.h"

class ViewController;

inline constexpr const char* kLinkNotOpenedTitle = localizable("MakerPages", "Cannot Open the Link");

// Opens one of the maker's addresses with the desktop. A store address
// ("itms-apps:") that nothing on this machine handles opens the maker's web
// site instead, so the user still lands somewhere useful. When the desktop
// opens nothing at all, `presenter` (if still there and free) shows the
// address to copy instead. Main queue.
void openMakerPage(const std::string& url, const std::weak_ptr<ViewController>& presenter = {});

// An alert with `title` and `message` and two actions: "Copy Address", which
// puts `address` on the clipboard, and "OK".
std::shared_ptr<AlertController> addressAlert(const std::string& title, const std::string& message,
                                              const std::string& address);

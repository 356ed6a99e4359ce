/*
 * Sends the user to a web or store address through the desktop, and falls back to an alert with
 * the address when that fails. The opener reports back through a callback, which may find the
 * asking screen gone, so the screen is held weakly.
 */
#include "MakerPages.h"

#include "MakerAddresses.h"
#include "Pasteboard.h"
#include "URLOpener.h"
#include "ViewController.h"

std::shared_ptr<AlertController> addressAlert(const std::string& title, const std::string& message,
                                              const std::string& address) {
  auto alert = std::make_shared<AlertController>(title, message, AlertControllerStyle::alert);
  // The address is captured by value, since the button is tapped long after the caller's string
  // may be gone.
  alert->addAction({localized("MakerPages", "Copy Address"), AlertActionStyle::defaultStyle,
                    [address](const AlertAction&) { Pasteboard::general()->setString(address); }});
  alert->addAction({localized("MakerPages", "OK"), AlertActionStyle::cancel, nullptr});
  return alert;
}

void openMakerPage(const std::string& url, const std::weak_ptr<ViewController>& presenter) {
  auto opener = URLOpener::shared();
  std::string address = url;
  if (urlScheme(url) == "itms-apps" && !opener->canOpenURL(url)) address = MakerAddresses::kWebSite;
  // A desktop without a browser (a server, a fresh minimal install) opens
  // nothing: the address is shown instead, so the user can take it elsewhere.
  opener->open(address, [presenter, address](bool opened) {
    auto screen = presenter.lock();
    // Nothing is shown when the page opened, the screen is gone or no presenter was given, or the
    // screen already presents something else.
    if (opened || !screen || screen->presentedViewController()) return;
    screen->present(addressAlert(localized("MakerPages", kLinkNotOpenedTitle),
                                 withArguments(localized("MakerPages",
                                                         "Nothing on this computer opens web pages. The address "
                                                         "is %1: copy it to open it elsewhere."),
                                               {address}),
                                 address),
                    true);
  });
}

/*
 * Checks only store addresses before opening them; any other address goes straight to the opener.
 */
#include "MakerPages.h"

#include "MakerAddresses.h"
#include "URLOpener.h"

void openMakerPage(const std::string& url) {
  auto opener = URLOpener::shared();
  if (urlScheme(url) == "itms-apps" && !opener->canOpenURL(url)) {
    opener->open(MakerAddresses::kWebSite, nullptr);
    return;
  }
  opener->open(url, nullptr);
}

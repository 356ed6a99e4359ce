/*
 * Checks how the scheme of a URL is read and that an invented scheme has no handler.
 */
#include <gtest/gtest.h>

#include "URLOpener.h"

TEST(URLOpener, SchemesAreReadStrictly) {
  struct Case {
    const char* url;
    const char* scheme;
  };
  // Schemes come back in lower case without the colon. A text with no colon, nothing before it, or
  // a leading hyphen gives an empty string.
  for (const auto& [url, scheme] : std::vector<Case>{
           {"mailto:support@woofsy.app?subject=Hi", "mailto"},
           {"HTTPS://woofsy.app", "https"},
           {"itms-apps://apps.apple.com/developer/id1", "itms-apps"},
           {"-n:whatever", ""},  // would read as an option to xdg-open
           {"no scheme here", ""},
           {":empty", ""},
           {"", ""},
       }) {
    EXPECT_EQ(urlScheme(url), scheme) << url;
  }
}

TEST(URLOpener, NothingHandlesAMadeUpScheme) {
  XdgURLOpener opener;
  EXPECT_FALSE(opener.canOpenURL("woofsy-test-no-such-scheme:x"));
  EXPECT_FALSE(opener.canOpenURL("not an address"));
}

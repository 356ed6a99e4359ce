/*
 * Checks how an address's scheme is read, that an unknown scheme finds no handler, and how the
 * default application for a photo gets its name. The last test runs against a made-up desktop: a
 * script standing in for xdg-mime, one menu entry, and environment variables that lead the opener
 * to both. Those variables belong to the whole process, so a scoped object puts each one back when
 * its block ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "FileOpener.h"
#include "TemporaryHome.h"
#include "URLOpener.h"

TEST(URLOpener, SchemesAreReadStrictly) {
  struct Case {
    const char* url;
    const char* scheme;
  };
  // The scheme comes back in lower case, and empty if there is none. A hyphen may stand inside it
  // but not first.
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

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned. A
    // variable that was not set stays nullopt and is unset again, not left empty.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

// Without a choice of application, the share sheet says which one opens the
// photo: the one xdg-mime names for its type, called as its menu entry calls
// it, in the user's language where the entry has that.
TEST(FileOpener, TheDefaultApplicationIsNamedAsItsMenuEntryNamesIt) {
  TemporaryHome home;
  namespace fs = std::filesystem;
  fs::create_directories(home.path() / "bin");
  fs::create_directories(home.path() / "share/applications");
  // The second argument is the kind of query: "filetype" gets a type, "default" gets a menu entry,
  // and only for image/jpeg.
  std::ofstream(home.path() / "bin/xdg-mime") << "#!/bin/sh\n"
                                              << "case \"$2\" in\n"
                                              << "  filetype) echo image/jpeg ;;\n"
                                              << "  default) [ \"$3\" = image/jpeg ] && echo org.example.Viewer.desktop ;;\n"
                                              << "esac\n";
  fs::permissions(home.path() / "bin/xdg-mime", fs::perms::owner_all);
  // The second group has a Name of its own, which must not be taken for the application's.
  std::ofstream(home.path() / "share/applications/org.example.Viewer.desktop")
      << "[Desktop Entry]\nType=Application\nName=Image Viewer\nName[de]=Bildbetrachter\nExec=viewer %f\n"
      << "[Desktop Action new]\nName=New Window\n";
  // The script's folder comes first, so it hides an installed xdg-mime.
  ScopedEnvironment path("PATH", (home.path() / "bin").string() + ":" + std::getenv("PATH"));
  ScopedEnvironment data("XDG_DATA_HOME", (home.path() / "share").string());
  ScopedEnvironment dirs("XDG_DATA_DIRS", (home.path() / "none").string());
  const fs::path photo = home.path() / "dog.jpg";
  std::ofstream(photo) << "\xFF\xD8\xFF";
  XdgFileOpener opener;
  EXPECT_FALSE(opener.offersChoice());
  {
    ScopedEnvironment language("LANGUAGE", "");
    ScopedEnvironment all("LC_ALL", "C.UTF-8");
    EXPECT_EQ(opener.defaultApplicationName(photo), "Image Viewer");
  }
  {
    // The entry has no Name[de_DE], so the language alone, de, has to match.
    ScopedEnvironment language("LANGUAGE", "de_DE:en");
    EXPECT_EQ(opener.defaultApplicationName(photo), "Bildbetrachter");
  }
  // Rewriting the file keeps its execute permission. The same opener must ask again, not repeat
  // its earlier answer.
  std::ofstream(home.path() / "bin/xdg-mime") << "#!/bin/sh\nexit 4\n";
  EXPECT_EQ(opener.defaultApplicationName(photo), std::nullopt) << "nothing opens it";
}

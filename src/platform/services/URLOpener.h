#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Opens addresses (web pages, "mailto:", the store) with the desktop's
// handlers. The real one runs xdg-open with the address as a single argument,
// never through a shell, so no address can become a command. Tests install
// a recording one.
class URLOpener {
 public:
  virtual ~URLOpener() = default;

  static std::shared_ptr<URLOpener> shared();
  static void install(std::shared_ptr<URLOpener> opener);

  // Whether something on this machine handles the address's scheme.
  virtual bool canOpenURL(const std::string& url) = 0;
  // Opens `url`; `completion(success)` runs on the main queue.
  virtual void open(const std::string& url, std::function<void(bool success)> completion) = 0;
};

// xdg-open and xdg-mime: the freedesktop way to hand an address over.
class XdgURLOpener final : public URLOpener {
 public:
  bool canOpenURL(const std::string& url) override;
  void open(const std::string& url, std::function<void(bool success)> completion) override;
};

// Runs a desktop tool (xdg-mime, xdg-open) with `argv`, never through a
// shell; returns its exit status (-1 when it did not run or end) and what it
// printed on stdout. Blocks until the tool ends.
std::pair<int, std::string> runDesktopTool(const std::vector<std::string>& argv);

// The scheme of an address ("mailto" of "mailto:a@b"), lower-cased; empty when
// the address has none.
std::string urlScheme(const std::string& url);

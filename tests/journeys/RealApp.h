#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"

// A private X server for one test, on a display number of its own choosing so
// tests can run side by side.
class VirtualDisplay {
 public:
  static std::optional<VirtualDisplay> start();
  const std::string& name() const { return name_; }

 private:
  VirtualDisplay(ChildProcess server, std::string name) : server_(std::move(server)), name_(std::move(name)) {}
  ChildProcess server_;
  std::string name_;
};

// One thing on screen as a screen reader sees it, with its place in screen
// coordinates.
struct Element {
  std::string role;  // "button", "text", "heading", "checkbox", "alert", "textfield", ...
  std::string name;
  std::string description;
  std::string value;
  int x = 0, y = 0, width = 0, height = 0;
  std::optional<bool> checked;
  bool disabled = false;
  bool focused = false;  // has the keyboard focus
};

// What the window shows at one moment.
struct Screen {
  std::vector<Element> elements;
  std::optional<Element> find(const std::string& name, const std::string& role = "") const;
  // The element with the keyboard focus, if one has it.
  std::optional<Element> focused() const;
  bool shows(const std::string& name, const std::string& role = "") const { return find(name, role).has_value(); }
  // Every element as "role: name", one a line, for failure messages.
  std::string describe() const;
};

// The real `woofsy` binary on a virtual display, driven by real X input
// (xdotool) and watched through its accessibility tree (the accessibility
// probe's socket). Each instance owns a home folder that outlives relaunches, so a
// test can start the app several times on the same state.
class RealApp {
 public:
  // `home` holds WOOFSY_HOME, the user's home (HOME) and the runtime folder.
  RealApp(const VirtualDisplay& display, std::filesystem::path home);
  ~RealApp();

  // Extra environment for the next launches (an empty value unsets).
  std::map<std::string, std::string> environment;

  // Starts the app with `arguments` and waits until its window answers.
  // Fails the test (and returns false) when it does not.
  bool launch(const std::vector<std::string>& arguments = {});
  bool alive();
  // How it ended, once it has within `timeout` seconds; none while it runs.
  std::optional<ChildProcess::Ending> waitForEnd(double timeout);
  // Asks the app to end as a desktop session does (SIGTERM) and says how it
  // ended.
  ChildProcess::Ending quit();

  Screen screen();
  // The first element named `name` (and of `role`, if given) once it shows;
  // none after `timeout` seconds or when the app has died.
  std::optional<Element> waitFor(const std::string& name, const std::string& role = "", double timeout = 15);
  // True once nothing named `name` shows.
  bool waitUntilGone(const std::string& name, const std::string& role = "", double timeout = 15);
  // True once `condition` holds for the screen.
  bool waitUntil(const std::function<bool(const Screen&)>& condition, double timeout = 15);

  // A left click in the middle of the element, as a person would.
  void click(const Element& element);
  // Waits for the element and clicks it; false when it never showed.
  bool tap(const std::string& name, const std::string& role = "");
  void typeText(const std::string& text);
  void pressKey(const std::string& keysym);  // "Return", "Escape", "ctrl+c"
  // Gives the app's window the keyboard focus, as a desktop does for the
  // window just opened.
  void focusWindow();
  // The title bar's close button, as a window manager passes it on.
  void closeWindow();
  // The display server takes the window away without asking.
  void destroyWindow();

  bool screenshot(const std::filesystem::path& file);
  std::string standardError() const;
  std::string standardOutput() const;
  const std::filesystem::path& home() const { return home_; }
  std::filesystem::path userHome() const { return home_ / "user"; }
  std::filesystem::path stateHome() const { return home_ / "state"; }

 private:
  std::optional<std::string> ask(const std::string& request);
  void xdotool(std::vector<std::string> arguments);
  void xWindow(const std::string& what);

  std::string display_;
  std::filesystem::path home_;
  std::optional<ChildProcess> process_;
  int launches_ = 0;
};

// Runs woofsy-cli on the app's state (the same WOOFSY_HOME) and returns its
// standard output; empty on failure.
std::string runCli(const RealApp& app, const std::vector<std::string>& arguments);

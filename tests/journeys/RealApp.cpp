/*
 * Runs the app as a child process on a private X server and lets a test act on it and look at it.
 * Input goes in through xdotool and the x-window tool, while the state comes back as JSON over a
 * Unix socket in the home folder. Every wait is built on one polling loop that fetches a fresh
 * screen for each look, so launch() has to succeed before taps and waits can find anything.
 * Process, socket and log files belong to one home folder, and a relaunch replaces all three but
 * keeps the app's state.
 */
#include "RealApp.h"

#include "CliRunner.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Takes fractional seconds. The steady clock keeps a deadline right even when the system time is
// changed during a wait.
Clock::time_point after(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

fs::path inspectSocket(const fs::path& home) { return home / "inspect.sock"; }

}  // namespace

std::optional<VirtualDisplay> VirtualDisplay::start() {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  // -displayfd: the server picks a free display and writes its number there.
  ChildProcess::Options options;
  options.arguments = {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
  options.descriptor3 = fds[1];
  auto server = ChildProcess::start(options);
  // The server now holds the write end. With this copy still open, read() would never see end of
  // file if the server died before writing its number.
  close(fds[1]);
  std::string number;
  auto deadline = after(20);
  char c;
  while (server && Clock::now() < deadline && read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  close(fds[0]);
  // An empty number means the server ended or the time ran out before a digit came. Otherwise "99"
  // read from the pipe becomes the display name ":99".
  if (!server || number.empty()) return std::nullopt;
  return VirtualDisplay(std::move(*server), ":" + number);
}

// The first match in tree order wins when several elements share a name; an empty role matches any
// role.
std::optional<Element> Screen::find(const std::string& name, const std::string& role) const {
  for (const auto& element : elements) {
    if (element.name == name && (role.empty() || element.role == role)) return element;
  }
  return std::nullopt;
}

std::optional<Element> Screen::focused() const {
  for (const auto& element : elements) {
    if (element.focused) return element;
  }
  return std::nullopt;
}

std::string Screen::describe() const {
  std::ostringstream text;
  for (const auto& element : elements) text << "  " << element.role << ": " << element.name << "\n";
  return text.str();
}

RealApp::RealApp(const VirtualDisplay& display, fs::path home) : display_(display.name()), home_(std::move(home)) {
  for (const auto& folder : {home_, userHome(), stateHome(), home_ / "run"}) fs::create_directories(folder);
  // A runtime folder must be open to its owner alone; replace sets exactly that, whatever the
  // umask left on the new folder.
  fs::permissions(home_ / "run", fs::perms::owner_all, fs::perm_options::replace);
}

RealApp::~RealApp() {
  if (process_) process_->stop(3);
}

bool RealApp::launch(const std::vector<std::string>& arguments) {
  // The earlier process has to be gone before its socket and log files are reused below.
  if (process_) process_->stop(3);
  ++launches_;
  ChildProcess::Options options;
  options.arguments = {WOOFSY_APP};
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  // Empty values unset a variable, so the session bus of the machine running the tests does not
  // reach the app.
  options.environment = {
      {"DISPLAY", display_},
      {"QT_QPA_PLATFORM", "xcb"},
      {"HOME", userHome().string()},
      {"XDG_RUNTIME_DIR", (home_ / "run").string()},
      {"XDG_CONFIG_HOME", (userHome() / ".config").string()},
      {"WOOFSY_HOME", stateHome().string()},
      {"WOOFSY_CAMERA", std::string(WOOFSY_SHARED_DIR) + "/video/dog_real_setter_640x360.mp4"},
      {"WOOFSY_INSPECT_SOCKET", inspectSocket(home_).string()},
      {"WOOFSY_LLM_URL", ""},
      {"DBUS_SESSION_BUS_ADDRESS", ""},
      {"WOOFSY_FILE_CHOOSER", "app"},
  };
  // Applied after the defaults so that a test's entry wins, as when the cat journey replaces
  // WOOFSY_CAMERA.
  for (const auto& [name, value] : environment) options.environment[name] = value;
  options.standardOutput = home_ / "stdout.log";
  options.standardError = home_ / "stderr.log";
  // A socket file left by the previous run would block a new bind to the same path. Removing a
  // missing file is no error.
  fs::remove(inspectSocket(home_));
  process_ = ChildProcess::start(options);
  if (!process_) {
    ADD_FAILURE() << "cannot start " << WOOFSY_APP;
    return false;
  }
  // Ends early when the process dies, so a crash at startup does not cost the full 30 seconds.
  bool answered = waitUntil([](const Screen& screen) { return !screen.elements.empty(); }, 30);
  if (!answered) ADD_FAILURE() << "the app's window never answered; stderr:\n" << standardError();
  return answered;
}

bool RealApp::alive() { return process_ && process_->running(); }

std::optional<ChildProcess::Ending> RealApp::waitForEnd(double timeout) {
  if (!process_) return std::nullopt;
  auto ending = process_->wait(timeout);
  // Once the ending is handed out the process is forgotten: alive() turns false and a second call
  // returns none. After a timeout it is kept, so the caller may wait again.
  if (ending) process_.reset();
  return ending;
}

ChildProcess::Ending RealApp::quit() {
  if (!process_) return {};
  auto ending = process_->stop(10);
  process_.reset();
  return ending;
}

// Uses a new connection for each request, one line out and one line back. Any failure, including a
// reply cut off before its newline, gives none.
std::optional<std::string> RealApp::ask(const std::string& request) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = inspectSocket(home_).string();
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  // Limits each single read to five seconds; a read that times out returns -1 and ends the loop
  // below, so a hung app cannot hang the test.
  timeval timeout{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::optional<std::string> reply;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    std::string line = request + "\n";
    if (write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
      std::string text;
      char buffer[8192];
      ssize_t n;
      while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.back() == '\n') break;
      }
      if (!text.empty() && text.back() == '\n') reply = text;
    }
  }
  close(fd);
  return reply;
}

Screen RealApp::screen() {
  Screen screen;
  auto reply = ask("tree");
  if (!reply) return screen;
  // With exceptions turned off, malformed JSON yields a discarded value, which is not an object
  // and so leads to an empty screen.
  auto tree = nlohmann::json::parse(*reply, nullptr, false);
  if (!tree.is_object() || !tree.contains("elements")) return screen;
  for (const auto& item : tree["elements"]) {
    Element element;
    element.role = item.value("role", "");
    element.name = item.value("name", "");
    element.description = item.value("description", "");
    element.value = item.value("value", "");
    element.x = item.value("x", 0);
    element.y = item.value("y", 0);
    element.width = item.value("width", 0);
    element.height = item.value("height", 0);
    // Stays unset for elements that report no such state, which keeps "not checkable" apart from
    // "unchecked".
    if (item.contains("checked")) element.checked = item["checked"].get<bool>();
    element.disabled = item.value("disabled", false);
    element.focused = item.value("focused", false);
    // Leaving out the window itself makes an empty list mean that no content shows yet, which
    // launch() relies on.
    if (element.role != "window") screen.elements.push_back(std::move(element));
  }
  return screen;
}

// The condition is tested before the deadline, so a live app gets at least one look even with a
// timeout of 0. A slow look can overrun the deadline, since it is checked only between looks.
bool RealApp::waitUntil(const std::function<bool(const Screen&)>& condition, double timeout) {
  auto deadline = after(timeout);
  while (true) {
    if (!alive()) return false;
    if (condition(screen())) return true;
    if (Clock::now() >= deadline) return false;
    pause(100);
  }
}

std::optional<Element> RealApp::waitFor(const std::string& name, const std::string& role, double timeout) {
  std::optional<Element> found;
  waitUntil(
      [&](const Screen& screen) {
        // Overwritten at every look, so after a timeout it holds the empty result of the last one.
        found = screen.find(name, role);
        return found.has_value();
      },
      timeout);
  return found;
}

bool RealApp::waitUntilGone(const std::string& name, const std::string& role, double timeout) {
  return waitUntil([&](const Screen& screen) { return !screen.shows(name, role); }, timeout);
}

void RealApp::xdotool(std::vector<std::string> arguments) {
  ChildProcess::Options options;
  options.arguments = {"xdotool"};
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  options.environment = {{"DISPLAY", display_}};
  auto ending = ChildProcess::run(options, 20);
  EXPECT_TRUE(ending.succeeded()) << "xdotool " << arguments.front() << ": " << ending.describe();
}

// For x = 100 and width = 51 the pointer goes to 125. The --sync makes xdotool wait for the
// pointer to move before the separate click is sent.
void RealApp::click(const Element& element) {
  int x = element.x + element.width / 2;
  int y = element.y + element.height / 2;
  xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
  xdotool({"click", "1"});
}

bool RealApp::tap(const std::string& name, const std::string& role) {
  auto element = waitFor(name, role);
  // Sheets slide in: click where the element has come to rest.
  auto deadline = after(3);
  // Two looks in a row must agree on the position. With y at 600, then 420, 400 and 400, the
  // fourth look ends the loop. An element that vanishes meanwhile counts as not found; one still
  // moving after three seconds is clicked where it was last seen.
  while (element && Clock::now() < deadline) {
    pause(120);
    auto now = screen().find(name, role);
    if (now && now->x == element->x && now->y == element->y) break;
    element = now;
  }
  if (!element) {
    ADD_FAILURE() << "nothing named \"" << name << "\" to tap; the screen shows:\n" << screen().describe();
    return false;
  }
  click(*element);
  return true;
}

void RealApp::typeText(const std::string& text) { xdotool({"type", "--delay", "20", text}); }

void RealApp::pressKey(const std::string& keysym) { xdotool({"key", keysym}); }

// One xdotool chain: the search waits for a window with exactly this title and passes it to
// windowfocus, which waits until the focus has arrived.
void RealApp::focusWindow() { xdotool({"search", "--sync", "--name", "^Woofsy$", "windowfocus", "--sync"}); }

void RealApp::xWindow(const std::string& what) {
  ChildProcess::Options search;
  search.arguments = {"xdotool", "search", "--sync", "--name", "^Woofsy$"};
  search.environment = {{"DISPLAY", display_}};
  search.standardOutput = home_ / "window-id";
  ASSERT_TRUE(ChildProcess::run(search, 30).succeeded());
  std::string id = readWholeFile(home_ / "window-id");
  // The search prints one id a line; only the first is used, so "41943047\n52428801\n" gives
  // "41943047".
  id = id.substr(0, id.find('\n'));
  ChildProcess::Options tool;
  tool.arguments = {WOOFSY_X_WINDOW, what, id};
  tool.environment = {{"DISPLAY", display_}};
  auto ending = ChildProcess::run(tool, 30);
  EXPECT_TRUE(ending.succeeded()) << "x-window " << what << " " << id << ": " << ending.describe();
}

void RealApp::closeWindow() { xWindow("close"); }
void RealApp::destroyWindow() { xWindow("destroy"); }

bool RealApp::screenshot(const fs::path& file) {
  fs::create_directories(file.parent_path());
  // The path is made absolute because the app would resolve a relative one against its own working
  // folder.
  auto reply = ask("screenshot " + fs::absolute(file).string());
  return reply && reply->find("true") != std::string::npos;
}

std::string RealApp::standardError() const { return readWholeFile(home_ / "stderr.log"); }
std::string RealApp::standardOutput() const { return readWholeFile(home_ / "stdout.log"); }

std::string runCli(const RealApp& app, const std::vector<std::string>& arguments) {
  CliOptions options;
  options.environment = {{"WOOFSY_HOME", app.stateHome().string()}, {"HOME", app.userHome().string()}};
  options.timeoutSeconds = 60;
  // The CliOptions argument selects the runner's overload rather than this function. A nonzero
  // status fails the test without stopping it, so the caller goes on with an empty string.
  CliRun run = ::runCli(arguments, options);
  EXPECT_EQ(run.status, 0) << run.describe();
  return run.status == 0 ? run.out : std::string();
}

/*
 * Runs the app's portal clients, the file chooser and the file opener, against fake portals on a
 * private D-Bus daemon, so real messages travel between two connections in one process. A client
 * calls a portal method, gets a request handle back, and later receives a Response signal on that
 * handle's path, which it turns into an outcome. The fakes record what they were asked and answer
 * with values the test set beforehand. Both ends share one thread, so a test has to keep the event
 * loop running while it waits. One test drives the whole application window through picking a
 * photo and saving it.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <sys/stat.h>

#include "ActivityViewController.h"
#include "Application.h"
#include "FrontEnd.h"
#include "ImagePickerController.h"
#include "NavigationController.h"
#include "PortalFileChooser.h"
#include "PortalFileOpener.h"
#include "QtTestApplication.h"
#include "ScanResultViewController.h"
#include "ScanViewController.h"
#include "TemporaryHome.h"
#include "UserHome.h"
#include "UserSettings.h"
#include "WoofsyClasses.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBeagle = fs::path(WOOFSY_SHARED_DIR) / "photos/dogs/beagle/n02088364_beagle.JPEG";

// A session bus of our own: dbus-daemon, gone with the object. It starts no
// services, so a portal installed on this machine never answers in a test.
class PrivateBus {
 public:
  PrivateBus() {
    // The daemon reads its configuration from a file, so it is written and closed before the
    // process starts.
    QFile config(folder_.filePath("bus.conf"));
    config.open(QIODevice::WriteOnly);
    config.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
    config.close();
    // --nofork keeps the daemon as the direct child, so terminate() reaches it, and
    // --print-address=1 writes the bus address to standard output, where QProcess can read it.
    daemon_.start("dbus-daemon", {"--config-file=" + config.fileName(), "--nofork", "--nopidfile", "--print-address=1"});
    // If the daemon is not installed or prints nothing in time, address_ stays empty and isUp()
    // tells the tests so.
    if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000)) {
      address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
  }
  ~PrivateBus() {
    // Qt keeps connections by name for the whole process, and connectToBus returns an existing one
    // of the same name. Without this, the next test asking for "portal" or "app" would get the
    // connection to the bus that has gone.
    for (const auto& name : names_) QDBusConnection::disconnectFromBus(name);
    daemon_.terminate();
    daemon_.waitForFinished(3000);
  }
  bool isUp() const { return !address_.isEmpty(); }
  QDBusConnection connect(const QString& name) {
    names_.append(name);
    return QDBusConnection::connectToBus(address_, name);
  }

 private:
  // Declared before daemon_, so the folder with the configuration is removed after the process
  // object is gone.
  QTemporaryDir folder_;
  QProcess daemon_;
  QString address_;
  QStringList names_;
};

// The desktop portal's file chooser as a desktop would run it, answering
// every request with the reply the test set, after a moment. It writes down
// what it was asked.
class FakePortal : public QDBusVirtualObject {
 public:
  explicit FakePortal(QDBusConnection bus) : bus_(std::move(bus)) {}

  struct Call {
    QString method;
    QString parentWindow;
    QString title;
    QVariantMap options;
  };
  std::vector<Call> calls;
  // Object paths of the requests the client withdrew, in order of arrival.
  std::vector<QString> closed;
  uint response = 0;
  QStringList uris;
  // When false, a call still gets its handle but no Response follows, which leaves the dialog open
  // as if the user were still choosing.
  bool answers = true;

  QString introspect(const QString&) const override {
    return "<interface name=\"org.freedesktop.portal.FileChooser\"/>";
  }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    // Close is addressed to the request's own path, not to the portal's; it arrives here because
    // the object is registered for its sub-paths too.
    if (message.interface() == PortalFileChooser::kRequestInterface && message.member() == "Close") {
      closed.push_back(message.path());
      connection.send(message.createReply());
      return true;
    }
    // Both chooser methods take a parent window, a title and an options map. Returning false
    // leaves the message to Qt, which answers it with an error.
    if (message.interface() != PortalFileChooser::kInterface || message.arguments().size() != 3) return false;
    Call call{message.member(), message.arguments()[0].toString(), message.arguments()[1].toString(),
              qdbus_cast<QVariantMap>(message.arguments()[2])};
    calls.push_back(call);
    // The handle follows the portal's convention: caller ":1.42" becomes "1_42", and the caller's
    // token ends the path. A client can therefore work out the path and subscribe to it before it
    // makes the call.
    QString sender = message.service().mid(1).replace('.', '_');
    QString handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + call.options["handle_token"].toString();
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
    if (answers) {
      // The delay lets the method reply with the handle go out before the signal. `response` and
      // `uris` are read when the timer fires, so they must still hold the wanted answer then. With
      // `this` as context, the timer is dropped if the portal is destroyed first.
      QTimer::singleShot(50, this, [this, handle] {
        QDBusMessage signal = QDBusMessage::createSignal(handle, PortalFileChooser::kRequestInterface, "Response");
        signal << response << QVariantMap{{"uris", uris}};
        bus_.send(signal);
      });
    }
    return true;
  }

 private:
  QDBusConnection bus_;
};

// Lets the event loop run until `done` or five seconds have passed.
bool waitUntil(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked once more after the loop, so a condition met in the last pass still counts.
  return done();
}

// Options nested inside the map arrive as undecoded D-Bus arguments, so the list has to be cast to
// its type before it can be read. A missing "filters" entry gives an empty list.
std::vector<PortalFilter> filtersOf(const QVariantMap& options) {
  std::vector<PortalFilter> filters;
  for (const auto& filter : qdbus_cast<QList<PortalFilter>>(options.value("filters"))) filters.push_back(filter);
  return filters;
}

class PortalChooser : public ::testing::Test {
 protected:
  PortalChooser() {
    qtApplication();
    // A constructor cannot use ASSERT, so without a bus it stops early with `portal` null. That is
    // why the tests begin by asserting bus.isUp().
    if (!bus.isUp()) return;
    portalSide = bus.connect("portal");
    portal = std::make_unique<FakePortal>(portalSide);
    // The object is registered before the service name is claimed, so whoever sees the name finds
    // something that answers. SubPath also brings in calls to the request paths below it.
    portalSide.registerVirtualObject(PortalFileChooser::kPath, portal.get(), QDBusConnection::SubPath);
    portalSide.registerService(PortalFileChooser::kService);
    // A second connection gives the app its own unique bus name, so handles are built from a
    // sender other than the portal.
    appSide = bus.connect("app");
  }

  // Runs `request` and waits for the answer.
  std::optional<DesktopFileChooser::Response> ask(PortalFileChooser& chooser,
                                                  const DesktopFileChooser::Request& request) {
    // Stays empty if nothing comes within five seconds, which keeps silence apart from an answer
    // of `unavailable`.
    std::optional<DesktopFileChooser::Response> answer;
    chooser.run(request, [&](const DesktopFileChooser::Response& response) { answer = response; });
    QElapsedTimer timer;
    timer.start();
    while (!answer && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return answer;
  }

  // Declared first and so destroyed last: the portal object and both connections go while the
  // daemon is still running.
  PrivateBus bus;
  QDBusConnection portalSide{""};
  QDBusConnection appSide{""};
  std::unique_ptr<FakePortal> portal;
};

}  // namespace

TEST_F(PortalChooser, OpenFileAsksThePortalWithTheFolderAndFiltersAndGivesTheChosenFile) {
  ASSERT_TRUE(bus.isUp()) << "dbus-daemon is needed (scripts/setup-deps installs it)";
  EXPECT_TRUE(PortalFileChooser::isOffered(appSide));
  PortalFileChooser chooser(appSide, [] { return QString("x11:2a00007"); });
  // The %20 has to come back as a space in the path handed to the app.
  portal->uris = {"file:///home/ann/Pictures/My%20Dog.jpg"};
  DesktopFileChooser::Request request;
  request.title = "Choose a Photo";
  request.acceptLabel = "Open";
  request.currentFolder = "/home/ann/Pictures";
  request.filters = {ImagePickerController::photosFilter(), FileTypeFilter::allFiles()};
  auto answer = ask(chooser, request);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->outcome, DesktopFileChooser::Outcome::chosen);
  EXPECT_EQ(answer->file, fs::path("/home/ann/Pictures/My Dog.jpg"));

  ASSERT_EQ(portal->calls.size(), 1u);
  const auto& call = portal->calls[0];
  EXPECT_EQ(call.method, "OpenFile");
  EXPECT_EQ(call.parentWindow, "x11:2a00007");
  EXPECT_EQ(call.title, "Choose a Photo");
  EXPECT_EQ(call.options.value("accept_label").toString(), "Open");
  EXPECT_TRUE(call.options.value("modal").toBool());
  // The portal takes paths as bytes ending in a null byte. The path has 18 characters, so the
  // length 19 includes that byte; without an explicit length QByteArray would stop before it.
  EXPECT_EQ(call.options.value("current_folder").toByteArray(), QByteArray("/home/ann/Pictures\0", 19));
  // A suggested name belongs to saving; the save test below expects it.
  EXPECT_FALSE(call.options.contains("current_name"));
  auto filters = filtersOf(call.options);
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].name, "Photos");
  ASSERT_FALSE(filters[0].rules.isEmpty());
  // Rule type 0 is a file name pattern in the portal's protocol, as opposed to a MIME type.
  EXPECT_EQ(filters[0].rules[0].type, 0u);
  EXPECT_EQ(filters[0].rules[0].pattern, "*.jpg");
  EXPECT_EQ(filters[1].rules[0].pattern, "*");
}

TEST_F(PortalChooser, SaveFileOffersTheNameAndEachAnswerBecomesAnOutcome) {
  ASSERT_TRUE(bus.isUp());
  PortalFileChooser chooser(appSide);
  DesktopFileChooser::Request request;
  request.mode = FileChooserMode::save;
  request.currentName = "scan.jpg";
  request.currentFolder = "/tmp";
  struct Case {
    uint response;
    QStringList uris;
    DesktopFileChooser::Outcome outcome;
    fs::path file;
  };
  // Response 0 alone does not mean a file was chosen: the sftp address has no local path and the
  // empty list names nothing, so both count as `unavailable`, just like response 2. Response 1 is
  // the user's cancel and must stay distinct from these.
  for (const auto& c : std::vector<Case>{
           {0, {"file:///tmp/scan.jpg"}, DesktopFileChooser::Outcome::chosen, "/tmp/scan.jpg"},
           {1, {}, DesktopFileChooser::Outcome::cancelled, {}},
           {2, {}, DesktopFileChooser::Outcome::unavailable, {}},
           {0, {"sftp://nas/photos/scan.jpg"}, DesktopFileChooser::Outcome::unavailable, {}},
           {0, {}, DesktopFileChooser::Outcome::unavailable, {}},
       }) {
    portal->response = c.response;
    portal->uris = c.uris;
    auto answer = ask(chooser, request);
    ASSERT_TRUE(answer) << c.response;
    EXPECT_EQ(answer->outcome, c.outcome) << c.response << " " << c.uris.join(",").toStdString();
    EXPECT_EQ(answer->file, c.file);
  }
  // One chooser served all five cases, three of them `unavailable`, and still asked the portal
  // each time.
  ASSERT_EQ(portal->calls.size(), 5u) << "a failed dialog is no reason to stop asking";
  EXPECT_EQ(portal->calls[0].method, "SaveFile");
  EXPECT_EQ(portal->calls[0].options.value("current_name").toString(), "scan.jpg");
}

TEST_F(PortalChooser, ClosingWithdrawsTheRequestAndNothingIsHeardOfIt) {
  ASSERT_TRUE(bus.isUp());
  PortalFileChooser chooser(appSide);
  portal->answers = false;
  bool heard = false;
  chooser.run({}, [&](const DesktopFileChooser::Response&) { heard = true; });
  // The call has to reach the portal first, so that there is a request on its side to withdraw.
  ASSERT_TRUE(waitUntil([&] { return portal->calls.size() == 1; }));
  chooser.close();
  ASSERT_TRUE(waitUntil([&] { return portal->closed.size() == 1; }));
  // Gives a stray callback time to arrive before `heard` is checked.
  runEventsFor(200);
  EXPECT_TRUE(portal->closed[0].endsWith("/" + portal->calls[0].options["handle_token"].toString()));
  EXPECT_FALSE(heard);
}

TEST_F(PortalChooser, WithoutThePortalOnTheBusTheAppUsesItsOwnChooserFromThenOn) {
  ASSERT_TRUE(bus.isUp());
  // The object stays registered; giving up the name is enough to make the portal unreachable for
  // the app.
  portalSide.unregisterService(PortalFileChooser::kService);
  runEventsFor(100);
  EXPECT_FALSE(PortalFileChooser::isOffered(appSide));
  PortalFileChooser chooser(appSide);
  auto answer = ask(chooser, {});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->outcome, DesktopFileChooser::Outcome::unavailable);
  // The service is back, yet the same chooser still reports `unavailable` and no call reaches the
  // portal. A missing service is remembered, unlike a dialog that was answered with a failure.
  portalSide.registerService(PortalFileChooser::kService);
  answer = ask(chooser, {});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->outcome, DesktopFileChooser::Outcome::unavailable) << "learned once per run";
  EXPECT_TRUE(portal->calls.empty());
  // A connection that never opened must count as having no portal.
  EXPECT_FALSE(PortalFileChooser::isOffered(QDBusConnection::connectToBus("unix:path=/nonexistent", "none")));
}

// The real window with the portal in charge of both choosers.
TEST_F(PortalChooser, ThePhotoButtonAndSaveAsGoThroughThePortalInTheRealWindow) {
  ASSERT_TRUE(bus.isUp());
  TemporaryHome home;
  UserHome user(home.path());
  Application::resetForTesting();
  UserSettings::resetSharedForTesting();
  registerWoofsyClasses();
  auto& settings = UserSettings::shared();
  // Both flags are set before launching, so the app opens on the navigation controller with the
  // scan screen that the casts below expect.
  settings.userDefaults->set(true, settings.didShowOnboardingKey);
  settings.userDefaults->set(true, settings.didRequestKey);
  auto frontEnd = std::make_unique<FrontEnd>();
  DesktopFileChooser::install(std::make_shared<PortalFileChooser>(appSide));
  Application::shared().launch({"woofsy"}, "AppDelegate");
  ASSERT_TRUE(frontEnd->show());
  runEventsFor(500);
  auto navigation =
      std::dynamic_pointer_cast<NavigationController>(Application::shared().keyWindow()->rootViewController());
  auto scan = std::dynamic_pointer_cast<ScanViewController>(navigation->topViewController());
  ASSERT_TRUE(scan);

  portal->uris = {QUrl::fromLocalFile(QString::fromStdString(kBeagle.string())).toString()};
  // Holds the answer back so the window can be examined and captured while the desktop's dialog
  // would be open; the test sends the Response by hand further down.
  portal->answers = false;
  scan->fromPhotosTapped();
  ASSERT_TRUE(waitUntil([&] { return portal->calls.size() == 1; }));
  runEventsFor(300);
  EXPECT_TRUE(frontEnd->visibleTexts().contains("Choose a file in your desktop's file chooser."))
      << frontEnd->visibleTexts().join(" | ").toStdString();
  keepScreenshot(frontEnd->grab(), "chooser-desktop.png");
  ASSERT_EQ(portal->calls.size(), 1u);
  EXPECT_EQ(portal->calls[0].options.value("current_folder").toByteArray(),
            QByteArray(user.pictures().c_str()) + '\0');
  // The portal answers now.
  QDBusMessage signal = QDBusMessage::createSignal(
      "/org/freedesktop/portal/desktop/request/" + appSide.baseService().mid(1).replace('.', '_') + "/" +
          portal->calls[0].options["handle_token"].toString(),
      PortalFileChooser::kRequestInterface, "Response");
  // The number must be unsigned, because D-Bus tells the two integer types apart and the portal's
  // Response carries an unsigned one.
  signal << 0u << QVariantMap{{"uris", portal->uris}};
  portalSide.send(signal);
  // Looked up anew at each use, since the top controller changes once the photo has been scanned.
  auto result = [&] { return std::dynamic_pointer_cast<ScanResultViewController>(navigation->topViewController()); };
  QElapsedTimer timer;
  timer.start();
  // Scanning a real photo can take far longer than a bus round trip, hence a longer limit than
  // waitUntil gives.
  while (!(result() && result()->isVisible()) && timer.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  ASSERT_TRUE(result());
  runEventsFor(1000);
  EXPECT_FALSE(scan->presentedViewController());
  EXPECT_EQ(portal->calls.size(), 1u) << "nothing reopened";

  // From here the fake answers by itself again, this time with the path to save to.
  portal->answers = true;
  portal->uris = {QUrl::fromLocalFile(QString::fromStdString((home.path() / "saved.jpg").string())).toString()};
  result()->sharePhoto();
  runEventsFor(700);
  auto sheet = std::dynamic_pointer_cast<ActivityViewController>(result()->presentedViewController());
  ASSERT_TRUE(sheet);
  sheet->saveButton->sendActions();
  // Waits for both effects, since the file may exist before the sheet has finished closing.
  ASSERT_TRUE(waitUntil([&] { return fs::exists(home.path() / "saved.jpg") && !result()->presentedViewController(); }));
  ASSERT_EQ(portal->calls.size(), 2u);
  EXPECT_EQ(portal->calls[1].method, "SaveFile");
  EXPECT_EQ(portal->calls[1].options.value("current_name").toString(), "scan.jpg");
  EXPECT_TRUE(fs::exists(home.path() / "saved.jpg"));
  EXPECT_FALSE(result()->presentedViewController());
  // The same order as in an on-screen fixture: the front end goes while the Application still
  // exists, and the temporary home, a local, goes last.
  frontEnd.reset();
  Application::resetForTesting();
  UserSettings::resetSharedForTesting();
}

namespace {

// The portal's OpenURI as a desktop runs it: it writes down what it was
// asked and which file the descriptor it got is, then answers after a moment
// as the user would have (0 chose, 1 cancelled, 2 failed).
class FakeOpenURI : public QDBusVirtualObject {
 public:
  explicit FakeOpenURI(QDBusConnection bus) : bus_(std::move(bus)) {}
  uint response = 0;
  QVariantMap options;
  QString parentWindow;
  // Identity of the file behind the received descriptor; empty when no valid descriptor came.
  std::optional<struct stat> file;

  QString introspect(const QString&) const override { return "<interface name=\"org.freedesktop.portal.OpenURI\"/>"; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != PortalFileOpener::kInterface || message.member() != "OpenFile") return false;
    parentWindow = message.arguments()[0].toString();
    auto descriptor = qdbus_cast<QDBusUnixFileDescriptor>(message.arguments()[1]);
    struct stat seen {};
    // The descriptor is closed when its wrapper goes out of scope, so the file's identity is taken
    // now rather than in the test.
    if (descriptor.isValid() && fstat(descriptor.fileDescriptor(), &seen) == 0) file = seen;
    options = qdbus_cast<QVariantMap>(message.arguments()[2]);
    QString sender = message.service().mid(1).replace('.', '_');
    QString handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + options["handle_token"].toString();
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
    QTimer::singleShot(50, this, [this, handle] {
      // Response belongs to the request interface that the portals share, so the chooser's
      // constant serves here as well.
      QDBusMessage signal = QDBusMessage::createSignal(handle, PortalFileChooser::kRequestInterface, "Response");
      signal << response << QVariantMap{};
      bus_.send(signal);
    });
    return true;
  }

 private:
  QDBusConnection bus_;
};

// Where the portal is not there: counts what it was handed.
class DefaultApplication final : public FileOpener {
 public:
  int opened = 0;
  bool offersChoice() const override { return false; }
  std::optional<std::string> defaultApplicationName(const fs::path&) const override { return "Image Viewer"; }
  void open(const fs::path&, Completion completion) override {
    ++opened;
    // Completes before open() returns, so a caller must be ready for its callback during the call
    // itself.
    completion(Outcome::opened);
  }
};

std::optional<FileOpener::Outcome> openAndWait(FileOpener& opener, const fs::path& file) {
  std::optional<FileOpener::Outcome> answer;
  opener.open(file, [&](FileOpener::Outcome outcome) { answer = outcome; });
  // Returns at once if the opener has already answered during open().
  waitUntil([&] { return answer.has_value(); });
  return answer;
}

}  // namespace

TEST(PortalOpener, OpenWithLetsTheDesktopAskWhichApplicationAndHandsOverTheFileItself) {
  qtApplication();
  PrivateBus bus;
  ASSERT_TRUE(bus.isUp()) << "dbus-daemon is needed (scripts/setup-deps installs it)";
  QDBusConnection portalSide = bus.connect("portal");
  FakeOpenURI portal(portalSide);
  // The opener's portal sits at the same path and service name as the chooser's; the interface
  // name tells them apart.
  portalSide.registerVirtualObject(PortalFileChooser::kPath, &portal, QDBusConnection::SubPath);
  portalSide.registerService(PortalFileChooser::kService);
  auto fallback = std::make_shared<DefaultApplication>();
  PortalFileOpener opener(bus.connect("app"), [] { return QString("x11:2a00007"); }, fallback);
  EXPECT_TRUE(opener.offersChoice());
  struct stat beagle {};
  ASSERT_EQ(stat(kBeagle.c_str(), &beagle), 0);

  const std::pair<uint, FileOpener::Outcome> answers[] = {{0, FileOpener::Outcome::opened},
                                                          {1, FileOpener::Outcome::cancelled},
                                                          {2, FileOpener::Outcome::failed}};
  for (const auto& [response, outcome] : answers) {
    portal.response = response;
    // Cleared for each round, so a descriptor seen earlier cannot satisfy the check below.
    portal.file.reset();
    EXPECT_EQ(openAndWait(opener, kBeagle), outcome) << response;
    EXPECT_TRUE(portal.options.value("ask").toBool()) << "the user chooses the application";
    EXPECT_EQ(portal.parentWindow, "x11:2a00007");
    ASSERT_TRUE(portal.file);
    // An equal inode number shows that the photo itself was handed over and not a copy of it.
    EXPECT_EQ(portal.file->st_ino, beagle.st_ino) << "the descriptor is the photo's";
  }
  // Even response 2 did not lead to the fallback: a portal that answers with a failure is still a
  // portal that is there.
  EXPECT_EQ(fallback->opened, 0);
}

TEST(PortalOpener, WithoutThePortalTheDefaultApplicationOpensItAndNoChoiceIsOffered) {
  qtApplication();
  PrivateBus bus;
  ASSERT_TRUE(bus.isUp());
  auto fallback = std::make_shared<DefaultApplication>();
  PortalFileOpener opener(bus.connect("app"), nullptr, fallback);
  EXPECT_EQ(openAndWait(opener, kBeagle), FileOpener::Outcome::opened);
  EXPECT_EQ(fallback->opened, 1);
  // Checked after opening, because the first attempt is what shows the opener that the portal is
  // missing.
  EXPECT_FALSE(opener.offersChoice()) << "the sheet says which application opens it from then on";
  EXPECT_EQ(opener.defaultApplicationName(kBeagle), "Image Viewer");
}

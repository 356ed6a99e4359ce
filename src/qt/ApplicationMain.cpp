#include "ApplicationMain.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QThread>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

#include "Application.h"
#include "DispatchQueue.h"
#include "FrontEnd.h"
#include "NavigationController.h"
#include "Window.h"
#include "QtCameraDevices.h"
#include "QuietConsole.h"
#include "Storyboard.h"
#include "Translations.h"

namespace {

// Takes the screens off the window while the main queue still runs, so each
// says goodbye as it would on screen (a camera stops), and waits briefly for
// work other threads still hold on them (a frame being classified) to end
// before the process does.
void closeWindow() {
  auto window = Application::shared().keyWindow();
  if (!window || !window->rootViewController()) return;
  std::vector<std::weak_ptr<ViewController>> screens{window->rootViewController()};
  if (auto navigation = std::dynamic_pointer_cast<NavigationController>(window->rootViewController())) {
    for (const auto& screen : navigation->viewControllers()) screens.push_back(screen);
  }
  window->setRootViewController(nullptr);
  QElapsedTimer waited;
  waited.start();
  auto alive = [&screens] {
    return std::any_of(screens.begin(), screens.end(), [](const auto& screen) { return !screen.expired(); });
  };
  while (alive() && waited.elapsed() < 2000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

int quitPipe[2] = {-1, -1};

void askToQuit(int) {
  char byte = 1;
  [[maybe_unused]] auto written = write(quitPipe[1], &byte, 1);
}

// A desktop session ending (SIGTERM) or Ctrl-C in a terminal (SIGINT) closes
// the app as its window's close button does, so the screens say goodbye and
// the camera stops, instead of the process vanishing mid-write.
void quitOnTerminationSignals(QObject* owner) {
  if (pipe(quitPipe) != 0) return;
  auto* notifier = new QSocketNotifier(quitPipe[0], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
    char byte;
    [[maybe_unused]] auto read = ::read(quitPipe[0], &byte, 1);
    QGuiApplication::quit();
  });
  struct sigaction action {};
  action.sa_handler = askToQuit;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

// The options of `woofsy`; the parser reads them into `parser`.
struct Options {
  QCommandLineOption selfTest{"self-test", "Load every layout offscreen and report errors."};
  QCommandLineOption screenshot{"screenshot", "Write a PNG of the window to <file> and quit.", "file"};
  QCommandLineOption after{"screenshot-after", "Seconds to wait before the screenshot (default 2).", "seconds", "2"};
  // Read by the app itself (the scene delegate), through Application::arguments().
  QCommandLineOption photo{"photo", "Open the result screen for the photo <file>.", "file"};

  void addTo(QCommandLineParser& parser) const {
    parser.setApplicationDescription("Woofsy: point the camera at a dog and learn its breed.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({selfTest, screenshot, after, photo});
  }
};

void nameTheApplication() {
  QCoreApplication::setApplicationName("Woofsy");
  QCoreApplication::setApplicationVersion(WOOFSY_VERSION);
}

// Arguments that ask for the help or the version, or that are wrong, need
// no window: they are answered (and the process ends) before a display is
// opened, so they work on a machine without one.
void answerWithoutAWindowIfAsked(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  QCommandLineParser parser;
  Options options;
  options.addTo(parser);
  bool parsed = parser.parse(arguments);
  if (parsed && !parser.isSet("help") && !parser.isSet("help-all") && !parser.isSet("version")) return;
  QCoreApplication core(argc, argv);
  nameTheApplication();
  parser.process(core);  // prints the help, the version or the mistake, and exits
}

}  // namespace

int applicationMain(int argc, char** argv, const char* delegateClassName) {
  answerWithoutAWindowIfAsked(argc, argv);
  // The software renderer draws the same everywhere: on a desktop, under Xvfb
  // and offscreen for tests and screenshots.
  quietConsole();
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QGuiApplication qtApplication(argc, argv);
  nameTheApplication();
  // Wayland compositors and docks match the window to the installed menu
  // entry (share/applications/<id>.desktop) by this name.
  QGuiApplication::setDesktopFileName(WOOFSY_APP_ID);
  // Before the first screen is built: screens take their texts when made.
  installTranslations();

  QCommandLineParser parser;
  Options options;
  options.addTo(parser);
  parser.process(qtApplication);
  const QCommandLineOption& selfTestOption = options.selfTest;
  const QCommandLineOption& screenshotOption = options.screenshot;
  const QCommandLineOption& afterOption = options.after;

  FrontEnd frontEnd;
  if (parser.isSet(selfTestOption)) {
    QStringList problems = frontEnd.selfTest();
    for (const auto& problem : problems) std::cerr << problem.toStdString() << "\n";
    std::cout << "self-test: "
              << Storyboard::named("Main").identifiers().size() + Storyboard::named("Samples").identifiers().size()
              << " screens, " << problems.size()
              << " problems\n";
    return problems.isEmpty() ? 0 : 1;
  }

  quitOnTerminationSignals(&qtApplication);
  installQtCameras();
  std::vector<std::string> arguments;
  for (const auto& argument : QGuiApplication::arguments()) arguments.push_back(argument.toStdString());
  Application::shared().launch(arguments, delegateClassName);
  if (!frontEnd.show()) {
    std::cerr << "woofsy: the main layout could not be loaded\n";
    return 1;
  }

  if (parser.isSet(screenshotOption)) {
    QString file = parser.value(screenshotOption);
    double after = parser.value(afterOption).toDouble();
    QTimer::singleShot(static_cast<int>(after * 1000), &qtApplication, [&frontEnd, file] {
      bool saved = frontEnd.grab().save(file);
      if (!saved) std::cerr << "woofsy: could not write the screenshot " << file.toStdString() << "\n";
      QGuiApplication::exit(saved ? 0 : 1);
    });
  }
  int status = QGuiApplication::exec();
  closeWindow();
  if (DispatchQueue::unfinishedUserInitiatedTasks() > 0) {
    // A photo still being classified would hold the exit until it is done,
    // for a result with nowhere to go. Every store is durable at each write,
    // so the process ends now, without the destructors that would wait.
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

#include "FrontEnd.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QAudioDevice>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

#include "Application.h"
#include "ControllerProxy.h"
#include "DispatchQueue.h"
#include "FileOpener.h"
#include "Layouts.h"
#include "AccessibilityProbe.h"
#include "PixelBufferImageProvider.h"
#include "PortalFileChooser.h"
#include "PortalFileOpener.h"
#include "QtAudioOutput.h"
#include "QtMainQueue.h"
#include "QtSoundFilePlayer.h"
#include "Renderer.h"
#include "Storyboard.h"
#include "SystemServices.h"

namespace {

// Activation needs somewhere for the sound to go.
class QtAudioSession : public AudioSession {
 public:
  std::optional<std::string> setActive(bool active, unsigned options) override {
    if (active && QMediaDevices::audioOutputs().isEmpty()) return "no audio output device";
    return AudioSession::setActive(active, options);
  }
};

// The main queue once the front end is gone: work that other threads (a camera
// still finishing a frame) queue while the app closes has nowhere to run.
class ClosedMainQueue final : public DispatchQueue {
 public:
  ClosedMainQueue() : DispatchQueue("com.apple.main-thread") {}
  void async(Task) override {}
  void asyncAfter(double, Task) override {}
};

void collectTexts(QQuickItem* item, QList<std::pair<qreal, QString>>& texts) {
  if (!item->isVisible() || item->opacity() <= 0.01) return;
  QVariant text = item->property("text");
  if (text.isValid() && item->inherits("QQuickText") && !text.toString().isEmpty()) {
    texts.append({item->mapToScene(QPointF(0, 0)).y(), text.toString()});
  }
  for (auto* child : item->childItems()) collectTexts(child, texts);
}

// The desktop's own file chooser where the session offers one, unless
// WOOFSY_FILE_CHOOSER=app asks for the app's own (scripted runs on a
// virtual display must not wait on a chooser shown elsewhere).
std::shared_ptr<DesktopFileChooser> desktopFileChooser(std::function<QString()> parentWindow) {
  if (qEnvironmentVariable("WOOFSY_FILE_CHOOSER") == "app") return nullptr;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!PortalFileChooser::isOffered(bus)) return nullptr;
  return std::make_shared<PortalFileChooser>(bus, std::move(parentWindow));
}

// "Open With…" with the desktop's choice of application where the session
// offers the portal, else the default application (xdg-open).
std::shared_ptr<FileOpener> desktopFileOpener(std::function<QString()> parentWindow) {
  auto xdg = std::make_shared<XdgFileOpener>();
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!PortalFileChooser::isOffered(bus)) return xdg;
  return std::make_shared<PortalFileOpener>(bus, std::move(parentWindow), xdg);
}

}  // namespace

// Ends the event loop when the X server destroys the window without the app
// asking (another client's XDestroyWindow, a session tool tidying up): Qt
// carries on without it, and the process would linger with nothing to show.
// A window Qt itself replaces has a new id by the time the old one's notice
// arrives.
class FrontEnd::LostWindowFilter final : public QAbstractNativeEventFilter {
 public:
  explicit LostWindowFilter(const FrontEnd& frontEnd) : frontEnd_(frontEnd) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    auto* shown = frontEnd_.window();
    if (!shown || !shown->handle()) return false;
    if (reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window != shown->winId()) return false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
  }

 private:
  const FrontEnd& frontEnd_;
};

FrontEnd::FrontEnd() {
  DispatchQueue::installMain(std::make_shared<QtMainQueue>(QGuiApplication::instance()));
  AudioSession::install(std::make_shared<QtAudioSession>());
  AudioOutput::install(std::make_shared<QtAudioOutput>());
  Pasteboard::install(std::make_shared<QtPasteboard>());
  auto parentWindow = [this]() -> QString {
    auto* shown = window();
    if (!shown || QGuiApplication::platformName() != "xcb") return {};
    return "x11:" + QString::number(shown->winId(), 16);
  };
  DesktopFileChooser::install(desktopFileChooser(parentWindow));
  FileOpener::install(desktopFileOpener(parentWindow));
  installQtSoundFilePlayer();
  auto* images = new PixelBufferImageProvider;  // the engine takes it
  // The renderer outlives the engine: layouts refer to it until they are gone.
  renderer_ = std::make_unique<Renderer>(images);
  engine_ = std::make_unique<QQmlApplicationEngine>();
  Layouts::addTo(*engine_);
  engine_->addImageProvider(PixelBufferImageProvider::kName, images);
}

FrontEnd::~FrontEnd() {
  Application::shared().setQuitHandler(nullptr);
  if (lostWindowFilter_) QCoreApplication::instance()->removeNativeEventFilter(lostWindowFilter_.get());
  accessibilityProbe_.reset();
  engine_.reset();
  renderer_.reset();
  AudioOutput::install(nullptr);
  Pasteboard::install(nullptr);
  DesktopFileChooser::install(nullptr);
  FileOpener::install(nullptr);
  DispatchQueue::installMain(std::make_shared<ClosedMainQueue>());
}

QStringList FrontEnd::selfTest() {
  QStringList problems;
  auto report = [&problems](const QList<QQmlError>& errors) {
    for (const auto& error : errors) problems.append(error.toString());
  };
  // Anything a layout complains about while it is built counts: a module
  // that is missing, a binding that fails, a nested layout that cannot load.
  engine_->setOutputWarningsToStandardError(false);
  QObject::connect(engine_.get(), &QQmlEngine::warnings, engine_.get(), report);

  for (const QString& name : Layouts::names()) {
    QQmlComponent component(engine_.get(), Layouts::url(name));
    report(component.errors());
  }
  // Every screen is built the way it is shown when presented (alerts as
  // cards, other screens through their own layouts), inside a window-sized
  // item.
  QQmlComponent host(engine_.get(), Layouts::url("ModalHost"));
  report(host.errors());
  // Qt crashes building from a component that did not load.
  if (!host.isReady()) return problems;
  for (const char* storyboardName : {"Main", "Samples"}) {
    auto& storyboard = Storyboard::named(storyboardName);
    for (const auto& identifier : storyboard.identifiers()) {
      auto screen = storyboard.instantiateViewController(identifier);
      auto* proxy = renderer_->proxyFor(screen);
      if (proxy->layout().isEmpty() && !proxy->isAlert()) {
        problems.append(QString::fromStdString("no layout for " + identifier));
        continue;
      }
      std::unique_ptr<QObject> object(host.createWithInitialProperties(
          {{"controller", QVariant::fromValue<QObject*>(proxy)}, {"width", 390}, {"height", 844}}));
      report(host.errors());
      if (!object) problems.append(QString::fromStdString("cannot build " + identifier));
      QCoreApplication::processEvents();
    }
  }
  problems.removeDuplicates();
  return problems;
}

bool FrontEnd::show() {
  renderer_->attach();
  // Items describe themselves only while accessibility is on; a driver needs
  // that from the first frame, as a screen reader would.
  if (AccessibilityProbe::requested()) QAccessible::setActive(true);
  engine_->load(Layouts::url("Main"));
  if (!window()) return false;
  accessibilityProbe_ = std::make_unique<AccessibilityProbe>(window());
  // Ctrl+Q and Ctrl+W: as the window's close button, after the key has been
  // handled.
  Application::shared().setQuitHandler([this] {
    if (auto* shown = window()) QMetaObject::invokeMethod(shown, &QWindow::close, Qt::QueuedConnection);
  });
  lostWindowFilter_ = std::make_unique<LostWindowFilter>(*this);
  QCoreApplication::instance()->installNativeEventFilter(lostWindowFilter_.get());
  return true;
}

QQuickWindow* FrontEnd::window() const {
  if (engine_->rootObjects().isEmpty()) return nullptr;
  return qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
}

QImage FrontEnd::grab() const {
  auto* quickWindow = window();
  return quickWindow ? quickWindow->grabWindow() : QImage();
}

QStringList FrontEnd::visibleTexts() const {
  QList<std::pair<qreal, QString>> texts;
  if (auto* quickWindow = window()) collectTexts(quickWindow->contentItem(), texts);
  std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList result;
  for (const auto& [y, text] : texts) result.append(text);
  return result;
}

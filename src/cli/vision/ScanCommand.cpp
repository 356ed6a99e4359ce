// woofsy-cli scan: a video file played as the camera of a real scan screen,
// without a window: the screen's own video session, stability verdicts,
// classifier, found indicator and latest result, printed as they change,
// with what the session did frame by frame.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CaptureDevice.h"
#include "CliOutput.h"
#include "Command.h"
#include "PhotoIdentifier.h"
#include "Report.h"
#include "Console.h"
#include "RunLoop.h"
#include "ScanViewController.h"
#include "VideoFileFrameSource.h"
#include "VideoSession.h"

namespace {

// Numbers for both output forms pass through here. JSON has no way to write NaN or an infinity, so
// either becomes the word null.
std::string number(double value, int decimals) {
  if (!std::isfinite(value)) return "null";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  // Trim trailing zeros so 0.500 reads 0.5 and 2.000 reads 2.
  std::string s = text;
  // Only a text with a decimal point is trimmed: with 0 decimals, 100 has none and would otherwise
  // shrink to 1.
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative value rounds to zero but keeps its sign: -0.0004 with 3 decimals prints as
  // -0.000, is trimmed to -0 and ends as 0.
  if (s == "-0") s = "0";
  return s;
}

// Takes its own copy, so sorting leaves the caller's measurements in order. An even count averages
// the two middle values: 4, 1, 3, 2 sort to 1, 2, 3, 4 and give (2 + 3) / 2 = 2.5. With no values
// the answer is NaN, which summary() shows as null in JSON and as a dash in text.
double median(std::vector<double> values) {
  if (values.empty()) return std::nan("");
  std::sort(values.begin(), values.end());
  std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Listens to the scan screen (its monitor, and its indicator view) and to the
// screen's video session (its monitor), and prints one line per frame and one
// per change the screen makes. Frame lines come from the capture queue, the
// screen's changes from the main queue; one lock keeps lines whole.
class ScanPrinter final : public VideoSessionMonitor, public ScanViewControllerMonitor {
 public:
  explicit ScanPrinter(bool json) : json_(json) {}

  // --- The video session, capture queue ---

  void frameProcessed(const VideoFrameReport& report) override {
    std::lock_guard lock(mutex_);
    ++frames_;
    lastTime_ = report.presentationTime.seconds();
    bool registered = report.outcome == VideoFrameReport::Outcome::Registered;
    if (registered) ++registered_;
    // A failed registration took time too, so it is measured as well; the median can therefore
    // rest on more frames than registered_ counts. Reference frames and frames without an image
    // add no time.
    if (report.outcome == VideoFrameReport::Outcome::Registered ||
        report.outcome == VideoFrameReport::Outcome::RegistrationFailed) {
      registrationMilliseconds_.push_back(report.registrationSeconds * 1000);
    }
    // A frame without a verdict counts as not stable, so a registered one gets the mark u.
    bool stable = report.isStable.value_or(false);
    if (report.handedOn) ++handOffs_;
    if (stable) ++stableVerdicts_;

    if (json_) {
      std::cout << "{\"t\":" << number(report.presentationTime.seconds(), 6) << ",\"frame\":" << report.frameNumber
                << ",\"registered\":" << (registered ? "true" : "false")
                << ",\"tx\":" << (report.tx ? number(*report.tx, 3) : "null")
                << ",\"ty\":" << (report.ty ? number(*report.ty, 3) : "null")
                << ",\"stable\":" << (stable ? "true" : "false")
                << ",\"handoff\":" << (report.handedOn ? "true" : "false") << "}\n";
      return;
    }
    char mark = 'r';
    switch (report.outcome) {
      case VideoFrameReport::Outcome::NoImage: mark = '?'; break;
      case VideoFrameReport::Outcome::Reference: mark = 'r'; break;
      case VideoFrameReport::Outcome::RegistrationFailed: mark = '!'; break;
      case VideoFrameReport::Outcome::Registered: mark = stable ? 's' : 'u'; break;
    }
    // Only letters have a capital: a frame marked ? or ! looks the same whether or not it was
    // handed on, though handOffs_ counts it.
    if (report.handedOn) mark = static_cast<char>(std::toupper(mark));
    timeline(report.presentationTime, mark);
  }

  void frameDropped(std::int64_t frameNumber, MediaTime presentationTime) override {
    std::lock_guard lock(mutex_);
    // Dropped frames are part of the frame total as well: 100 frames with 10 dropped means 90 were
    // processed. lastTime_ stays at the last processed frame.
    ++frames_;
    ++dropped_;
    if (json_) {
      std::cout << "{\"t\":" << number(presentationTime.seconds(), 6) << ",\"frame\":" << frameNumber
                << ",\"dropped\":true}\n";
      return;
    }
    timeline(presentationTime, '.');
  }

  // --- The scan screen ---

  void classificationStarted(MediaTime timestamp) override {
    std::lock_guard lock(mutex_);
    // Set as the classification starts, so that the changes its answer leads to are printed with
    // this frame's time, even if later frames have been processed meanwhile.
    classifiedTime_ = timestamp.seconds();
  }

  void frameClassified(MediaTime, double seconds) override {
    std::lock_guard lock(mutex_);
    classifyMilliseconds_.push_back(seconds * 1000);
  }

  void dogPresenceReported(bool isDogPresent) override {
    std::lock_guard lock(mutex_);
    // Counted before the check for a change, so the summary has every positive verdict while the
    // output has only the turns from one answer to the other. lastPresence_ starts empty, so the
    // first verdict is printed even when it is "no dog".
    if (isDogPresent) ++dogVerdicts_;
    if (lastPresence_ == isDogPresent) return;
    lastPresence_ = isDogPresent;
    // event() adds the detail as it stands: in JSON it must be whole fields with a leading comma,
    // in text plain words.
    event("presence", json_ ? std::string(",\"dog\":") + (isDogPresent ? "true" : "false")
                            : std::string(isDogPresent ? "a dog" : "no dog"));
  }

  // Called by the view observer that run() installs. The indicator is taken as hidden at first, so
  // a first report of hidden prints nothing.
  void indicatorChanged(bool visible) {
    std::lock_guard lock(mutex_);
    if (indicatorVisible_ == visible) return;
    indicatorVisible_ = visible;
    event("indicator", json_ ? std::string(",\"visible\":") + (visible ? "true" : "false")
                             : std::string(visible ? "shown" : "hidden"));
  }

  // JSON has an event for every new result (each rests on one more frame, or
  // starts afresh); text has a line only when the answer's wording changes.
  void lastScanResultChanged(const std::optional<ScanResult>& result) override {
    std::lock_guard lock(mutex_);
    // A result without a top breed is treated like no result at all.
    auto top = result ? result->topBreed() : std::nullopt;
    if (!top) {
      if (!hadResult_) return;
      hadResult_ = false;
      // Forgetting the wording makes the same breed print again when it is found after a clear.
      lastText_.clear();
      event("cleared", "");
      return;
    }
    hadResult_ = true;
    // Named and worded as identify words a photo.
    PhotoRecord record = PhotoIdentifier::recordOf("", result);
    if (json_) {
      Json detail{{"name", record.name},
                  {"identifier", top->identifier},
                  {"confidence", top->confidence},
                  {"frames", static_cast<std::int64_t>(result->frameCount())}};
      std::string fields = jsonText(detail);
      // The object's outer braces are cut off so that its fields can join those event() writes:
      // {"a":1} has 7 characters, and the 5 from index 1 are "a":1. This relies on jsonText()
      // putting nothing before or after the braces.
      event("result", "," + fields.substr(1, fields.size() - 2));
      return;
    }
    std::string text = resultText(record);
    // The frame count is left out of the comparison, so an answer that merely rests on more frames
    // prints no new line.
    if (text == lastText_) return;
    lastText_ = text;
    event("result", text + " (" + std::to_string(result->frameCount()) +
                        (result->frameCount() == 1 ? " frame)" : " frames)"));
  }

  // Called once the run loop has stopped, when the frames and changes already queued have been
  // counted.
  void summary() {
    std::lock_guard lock(mutex_);
    double registration = median(registrationMilliseconds_);
    double classification = median(classifyMilliseconds_);
    if (json_) {
      std::cout << "{\"summary\":{\"frames\":" << frames_ << ",\"dropped\":" << dropped_
                << ",\"registered\":" << registered_ << ",\"handoffs\":" << handOffs_
                << ",\"stableVerdicts\":" << stableVerdicts_ << ",\"classified\":" << classifyMilliseconds_.size()
                << ",\"dogVerdicts\":" << dogVerdicts_
                << ",\"registrationMsMedian\":" << number(registration, 3)
                << ",\"classifyMsMedian\":" << number(classification, 3) << "}}" << std::endl;
      return;
    }
    // Ends a timeline row that is only partly filled.
    if (column_ > 0) std::cout << "\n";
    std::cout << "\nframes " << frames_ << ", dropped " << dropped_ << ", registered " << registered_
              << ", hand-offs " << handOffs_ << ", stable verdicts " << stableVerdicts_ << "\n"
              << "classified " << classifyMilliseconds_.size() << ", dog verdicts " << dogVerdicts_ << "\n"
              << "registration " << (std::isfinite(registration) ? number(registration, 3) + " ms" : "-")
              << " per frame, classification "
              << (std::isfinite(classification) ? number(classification, 3) + " ms" : "-") << " per frame (medians)"
              << std::endl;
  }

  void legend() const {
    if (json_) return;
    std::cout << "u not stable, s stable (capital: frame handed on), r reference, ! registration failed, "
                 ". dropped; the scan screen's changes on lines of their own\n\n";
  }

 private:
  static constexpr int kColumns = 60;

  // A change of the screen, at the time of the frame most recently classified
  // (the one behind the change), or of the latest frame before any.
  void event(const std::string& kind, const std::string& detail) {
    // Expects the caller to hold mutex_, as timeline() does. Neither locks it, since a std::mutex
    // must not be locked twice by one thread.
    double t = classifiedTime_.value_or(lastTime_);
    if (json_) {
      std::cout << "{\"t\":" << number(t, 6) << ",\"event\":\"" << kind << "\"" << detail << "}\n";
      return;
    }
    if (column_ > 0) std::cout << "\n";
    // The next frame then starts a new row with its own time in front.
    column_ = 0;
    std::printf("%8.2fs  %s%s%s\n", t, kind.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    std::fflush(stdout);
  }

  void timeline(MediaTime time, char mark) {
    if (column_ == 0) std::printf("%8.2fs  ", time.seconds());
    // The time goes out through printf and the mark through cout; flushing between them keeps the
    // two in order.
    std::fflush(stdout);
    std::cout << mark;
    // A row holds 60 marks, so the 61st frame starts a new one.
    if (++column_ == kColumns) {
      std::cout << "\n";
      column_ = 0;
    }
    std::cout.flush();
  }

  const bool json_;
  std::mutex mutex_;
  long frames_ = 0;
  long dropped_ = 0;
  long registered_ = 0;
  long handOffs_ = 0;
  long stableVerdicts_ = 0;
  long dogVerdicts_ = 0;
  std::vector<double> registrationMilliseconds_;
  std::vector<double> classifyMilliseconds_;
  double lastTime_ = 0;
  std::optional<double> classifiedTime_;
  std::optional<bool> lastPresence_;
  bool indicatorVisible_ = false;
  bool hadResult_ = false;
  std::string lastText_;
  // Marks in the current timeline row; 0 means the cursor is at the start of a line.
  int column_ = 0;
};

struct Options {
  std::string video;
  bool json = false;
  bool everyFrame = false;
  std::size_t average = SteadySceneAverage::kDefaultWindow;
};

// Runs the whole scan on the calling thread and returns the exit code. The main queue and the
// camera are settings of the whole process: both are replaced before the screen is made and put
// back once it is gone.
int run(const Options& options) {
  const bool json = options.json;
  const bool fast = options.everyFrame;
  const std::string* path = &options.video;
  if (*path == "-") return usageError("scan", "a video is read from a file, not from standard input");

  // Say what is wrong with the file; the camera itself stays silent about it.
  if (auto video = VideoFileFrameSource::open(*path, {}); !video) {
    std::cerr << "woofsy-cli scan: " << video.error().message << "\n";
    return kExitFailure;
  }
  // Failure lines of the session must not mix with the JSON on stdout.
  if (json) Console::useStandardError(true);

  auto runLoop = std::make_shared<RunLoop>();
  // Work sent to the main queue now waits for runLoop, which runs it on this thread inside run().
  auto previousMain = DispatchQueue::installMain(runLoop);
  // Set before the screen exists, because its session starts without being asked. A looping video
  // would have no end for the session to stop at.
  CaptureDevice::setFileCamera(
      CaptureDevice::FileCamera{*path, fast ? FramePacing::BackToBack : FramePacing::RealTime, /*loops=*/false});

  int status = kExitSuccess;
  {
    auto printer = std::make_shared<ScanPrinter>(json);
    std::optional<std::string> failure;
    bool unconfigured = false;

    // The screen as the app makes it; it is never shown, so it runs no
    // appearance rules (no feedback ask, no review request): access granted,
    // its session starts by itself.
    auto screen = std::make_shared<ScanViewController>();
    // Replaced before the view loads, so that the chosen window holds from the first result on.
    screen->steadyScene = SteadySceneAverage(options.average);
    screen->loadViewIfNeeded();
    // The observer belongs to the view, so it holds the view weakly; a strong hold would be a
    // cycle that keeps the view alive.
    screen->scanAreaView->addObserver([printer, view = std::weak_ptr<View>(screen->scanAreaView)](
                                          const std::string& property) {
      auto indicator = view.lock();
      if (indicator && property == "hidden") printer->indicatorChanged(!indicator->isHidden());
    });

    // The session appears once camera access is granted; hook it up then, before it starts.
    class Hook final : public ScanViewControllerMonitor {
     public:
      // The two references point at locals of run() declared before the screen and the hook, so
      // they outlive both.
      Hook(std::shared_ptr<ScanPrinter> printer, std::shared_ptr<RunLoop> runLoop, std::optional<std::string>& failure,
           bool& unconfigured)
          : printer_(std::move(printer)), runLoop_(std::move(runLoop)), failure_(failure), unconfigured_(unconfigured) {}
      void videoSessionCreated(const std::shared_ptr<VideoSession>& videoSession) override {
        // A session that could not be configured has no stop to wait for, so the loop is ended
        // here; run() would otherwise never return.
        if (!videoSession->didConfigure()) {
          unconfigured_ = true;
          runLoop_->stop();
          return;
        }
        videoSession->setMonitor(printer_);
        std::weak_ptr<SerialQueue> captureQueue = videoSession->queue();
        auto runLoop = runLoop_;
        auto& failure = failure_;
        videoSession->session()->setStopHandler([&failure, captureQueue, runLoop](std::optional<std::string> why) {
          // Written before the stop is queued and read only after the loop has ended. It stays
          // empty when the session stops without giving a reason.
          failure = std::move(why);
          // Frames already on the capture queue are printed, and the screen's
          // changes they queued are made, before the summary.
          if (auto queue = captureQueue.lock()) {
            // Two steps, because each queue works in order: the first task runs behind the frames
            // waiting on the capture queue, and the stop it then posts lands behind the changes
            // those frames sent to the main queue.
            queue->async([runLoop] { runLoop->async([runLoop] { runLoop->stop(); }); });
          } else {
            runLoop->stop();
          }
        });
      }
      void classificationStarted(MediaTime timestamp) override { printer_->classificationStarted(timestamp); }
      void frameClassified(MediaTime timestamp, double seconds) override {
        printer_->frameClassified(timestamp, seconds);
      }
      void dogPresenceReported(bool isDogPresent) override { printer_->dogPresenceReported(isDogPresent); }
      void lastScanResultChanged(const std::optional<ScanResult>& result) override {
        printer_->lastScanResultChanged(result);
      }

     private:
      std::shared_ptr<ScanPrinter> printer_;
      std::shared_ptr<RunLoop> runLoop_;
      std::optional<std::string>& failure_;
      bool& unconfigured_;
    };
    auto hook = std::make_shared<Hook>(printer, runLoop, failure, unconfigured);
    // Must be in place before the loop runs: the calls that stop it are all set up in
    // videoSessionCreated().
    screen->setMonitor(hook);

    printer->legend();
    runLoop->run();
    if (screen->videoSession) screen->videoSession->session()->stopRunning();
    // Without a usable session nothing was scanned, so only the error is printed and no summary.
    if (unconfigured || !screen->videoSession) {
      std::cerr << "woofsy-cli scan: " << *path << " cannot serve as the camera\n";
      status = kExitFailure;
    } else {
      printer->summary();
      // A session that failed midway still gets its summary for the frames it did process; the
      // exit code tells of the failure.
      if (failure) {
        std::cerr << "woofsy-cli scan: " << *failure << "\n";
        status = kExitFailure;
      }
    }
  }
  // The block above has ended, so this function's holds on the screen, hook and printer are
  // released before the camera and main queue change back.
  CaptureDevice::setFileCamera(std::nullopt);
  DispatchQueue::installMain(previousMain);
  return status;
}

const CommandRegistration registration({
    "scan",
    "a video file as the camera of the scan screen: registration, stability, hand-offs, dog verdicts, results",
    [](CLI::App& app) -> Command::Run {
      // Parsing fills the options after this function has returned, so they live on the heap; the
      // returned lambda shares them and keeps them alive until the command runs.
      auto options = std::make_shared<Options>();
      app.add_option("VIDEO", options->video, "a video file")->required();
      app.add_flag("--json", options->json, "one JSON object per line (frames, the screen's changes, a summary)");
      app.add_flag("--every-frame,--fast", options->everyFrame,
                   "feed every frame of the video, back to back, none dropped; every frame the screen hands on is "
                   "classified, so this takes longer than the video on a slow machine (without it: real time, late "
                   "frames dropped, as from a camera)");
      app.add_option("--average", options->average,
                     "how many of the latest frames of a steady scene the result averages (1: each frame alone; "
                     "default " + std::to_string(SteadySceneAverage::kDefaultWindow) + "; at most 1000)")
          ->check(inRange(std::size_t{1}, std::size_t{1000}))
          ->type_name("N");
      return [options] { return run(*options); };
    },
});

}  // namespace

// woofsy-cli scan: a video file played as the camera through the same video
// session the scan screen uses, printing what the session's delegate hears
// frame by frame.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CaptureDevice.h"
#include "Command.h"
#include "Console.h"
#include "RunLoop.h"
#include "VideoFileFrameSource.h"
#include "VideoSession.h"

namespace {

// Needed before kCommand, which holds a pointer to run(); run() in turn names kCommand in its
// usage errors.
int run(const std::vector<std::string>& arguments);

const Command kCommand{
    "scan",
    "scan [--json] [--fast] VIDEO",
    "play VIDEO as the camera and show frame registration, stability verdicts and hand-offs "
    "(--fast: frames back-to-back, none dropped; --json: one object per line)",
    run,
};
const CommandRegistration registration(kCommand);

// Formats a number for both outputs. NaN and infinity become "null", since JSON has no way to
// write them.
std::string number(double value, int decimals) {
  if (!std::isfinite(value)) return "null";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  // Trim trailing zeros so 0.500 reads 0.5 and 2.000 reads 2.
  std::string s = text;
  // Zeros are trimmed only after a decimal point; without this test, 100 with no decimals would
  // shrink to 1.
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative value rounds to a signed zero: -0.0001 with three decimals prints as "-0.000",
  // is trimmed to "-0" and ends up as "0".
  if (s == "-0") s = "0";
  return s;
}

// Takes a copy because it sorts. For 4, 1, 3, 2 the sorted middle pair is 2 and 3, so the result
// is 2.5. An empty list gives NaN, which summary() shows as null in JSON and as a dash in text.
double median(std::vector<double> values) {
  if (values.empty()) return std::nan("");
  std::sort(values.begin(), values.end());
  std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Listens to the session as its delegate (what the scan screen would hear)
// and as its monitor (how each frame went), and prints one event per frame.
// Everything but summary() runs on the capture queue. Further kinds of events
// (a classifier's verdicts) print through the same two formats.
class ScanPrinter final : public VideoSessionDelegate, public VideoSessionMonitor {
 public:
  explicit ScanPrinter(bool json) : json_(json) {}

  // The two delegate calls print nothing; they leave a note that the next frameProcessed() picks
  // up. They must therefore arrive before the report of the frame they belong to, or the note
  // lands on the wrong event.
  void frameCaptured(std::shared_ptr<PixelBuffer>, MediaTime) override { heardHandOff_ = true; }
  void sceneStabilityUpdated(bool isStable) override { heardVerdict_ = isStable; }

  void frameProcessed(const VideoFrameReport& report) override {
    ++frames_;
    bool registered = report.outcome == VideoFrameReport::Outcome::Registered;
    if (registered) ++registered_;
    // A failed registration took time too, so it goes into the median although it does not count
    // as registered.
    if (report.outcome == VideoFrameReport::Outcome::Registered ||
        report.outcome == VideoFrameReport::Outcome::RegistrationFailed) {
      registrationMilliseconds_.push_back(report.registrationSeconds * 1000);
    }
    bool handOff = heardHandOff_;
    // No verdict for this frame is treated like an unstable one.
    bool stable = heardVerdict_.value_or(false);
    if (handOff) ++handOffs_;
    if (stable) ++stableVerdicts_;
    // Cleared for the next frame, before the JSON branch can return; otherwise one hand-off or
    // verdict would be repeated on later frames.
    heardHandOff_ = false;
    heardVerdict_.reset();

    if (json_) {
      std::cout << "{\"t\":" << number(report.presentationTime.seconds(), 6) << ",\"frame\":" << report.frameNumber
                << ",\"registered\":" << (registered ? "true" : "false")
                << ",\"tx\":" << (report.tx ? number(*report.tx, 3) : "null")
                << ",\"ty\":" << (report.ty ? number(*report.ty, 3) : "null")
                << ",\"stable\":" << (stable ? "true" : "false") << ",\"handoff\":" << (handOff ? "true" : "false")
                << "}\n";
      return;
    }
    char mark = 'r';
    switch (report.outcome) {
      case VideoFrameReport::Outcome::NoImage: mark = '?'; break;
      case VideoFrameReport::Outcome::Reference: mark = 'r'; break;
      case VideoFrameReport::Outcome::RegistrationFailed: mark = '!'; break;
      case VideoFrameReport::Outcome::Registered: mark = stable ? 's' : 'u'; break;
    }
    // Upper case marks a hand-off: a stable registered frame that was handed on shows "S", a
    // reference frame "R". The marks "?" and "!" have no upper case and stay as they are.
    if (handOff) mark = static_cast<char>(std::toupper(mark));
    timeline(report.presentationTime, mark);
  }

  void frameDropped(std::int64_t frameNumber, MediaTime presentationTime) override {
    // Dropped frames count in the total as well, so frames is the sum of processed and dropped.
    ++frames_;
    ++dropped_;
    if (json_) {
      std::cout << "{\"t\":" << number(presentationTime.seconds(), 6) << ",\"frame\":" << frameNumber
                << ",\"dropped\":true}\n";
      return;
    }
    timeline(presentationTime, '.');
  }

  void summary() {
    double registration = median(registrationMilliseconds_);
    if (json_) {
      std::cout << "{\"summary\":{\"frames\":" << frames_ << ",\"dropped\":" << dropped_
                << ",\"registered\":" << registered_ << ",\"handoffs\":" << handOffs_
                << ",\"stableVerdicts\":" << stableVerdicts_
                << ",\"registrationMsMedian\":" << number(registration, 3) << "}}" << std::endl;
      return;
    }
    // Ends a row that is only partly filled. After exactly 60 marks timeline() has already broken
    // the line and column_ is back at 0.
    if (column_ > 0) std::cout << "\n";
    std::cout << "\nframes " << frames_ << ", dropped " << dropped_ << ", registered " << registered_
              << ", hand-offs " << handOffs_ << ", stable verdicts " << stableVerdicts_ << "\n"
              << "registration " << (std::isfinite(registration) ? number(registration, 3) + " ms" : "-")
              << " per frame (median)" << std::endl;
  }

  void legend() const {
    // Silent in JSON mode, where each line of stdout has to be an object.
    if (json_) return;
    std::cout << "u not stable, s stable (capital: frame handed on), r reference, ! registration failed, "
                 ". dropped\n\n";
  }

 private:
  static constexpr int kColumns = 60;

  void timeline(MediaTime time, char mark) {
    // A row opens with the time of its first frame, so the other marks in it can be placed by
    // counting.
    if (column_ == 0) std::printf("%8.2fs  ", time.seconds());
    // The time goes through stdio and the mark through iostream. Flushing each in turn keeps them
    // in order on the terminal, and lets marks appear while the video is still playing.
    std::fflush(stdout);
    std::cout << mark;
    if (++column_ == kColumns) {
      std::cout << "\n";
      column_ = 0;
    }
    std::cout.flush();
  }

  const bool json_;
  bool heardHandOff_ = false;
  std::optional<bool> heardVerdict_;
  long frames_ = 0;
  long dropped_ = 0;
  long registered_ = 0;
  long handOffs_ = 0;
  long stableVerdicts_ = 0;
  // One entry in milliseconds for each registration attempt, kept for the whole run because the
  // median needs all of them.
  std::vector<double> registrationMilliseconds_;
  int column_ = 0;
};

int run(const std::vector<std::string>& arguments) {
  bool json = false;
  bool fast = false;
  std::optional<std::string> path;
  for (const auto& argument : arguments) {
    if (argument == "--json") {
      json = true;
    } else if (argument == "--fast") {
      fast = true;
    } else if (argument.starts_with("--")) {
      return usageError(kCommand, "unknown option " + argument);
    } else if (path) {
      return usageError(kCommand, "one video at a time");
    } else {
      path = argument;
    }
  }
  if (!path) return usageError(kCommand, "missing VIDEO");

  // Say what is wrong with the file; the camera itself stays silent about it.
  std::string error;
  // Opened only to get the error text; the result is dropped, and the camera is given the path
  // further down.
  if (!VideoFileFrameSource::open(*path, {}, error)) {
    std::cerr << "woofsy-cli scan: " << error << "\n";
    return kExitFailure;
  }
  // Failure lines of the session must not mix with the JSON on stdout.
  if (json) Console::useStandardError(true);

  auto runLoop = std::make_shared<RunLoop>();
  auto previousMain = DispatchQueue::installMain(runLoop);
  // Set before the session is created, so that the session finds the file as its camera. Looping
  // is off because the run ends only when the video stops.
  CaptureDevice::setFileCamera(
      CaptureDevice::FileCamera{*path, fast ? FramePacing::BackToBack : FramePacing::RealTime, /*loops=*/false});

  int status = kExitSuccess;
  {
    // The inner block lets the local session, printer and failure text go before the file camera
    // and the main queue are put back.
    auto videoSession = VideoSession::create();
    if (!videoSession->didConfigure()) {
      std::cerr << "woofsy-cli scan: " << *path << " cannot serve as the camera\n";
      status = kExitFailure;
    } else {
      auto printer = std::make_shared<ScanPrinter>(json);
      videoSession->setDelegate(printer);
      videoSession->setMonitor(printer);
      printer->legend();
      std::optional<std::string> failure;
      // Held weakly because the session stores the handler below, which should not prolong the
      // life of the queue.
      std::weak_ptr<SerialQueue> captureQueue = videoSession->queue();
      videoSession->session()->setStopHandler([&failure, captureQueue, runLoop](std::optional<std::string> why) {
        // Stored before the stop is queued, so the reason is in place when run() returns and it is
        // read.
        failure = std::move(why);
        // Frames already on the capture queue are printed before the summary.
        if (auto queue = captureQueue.lock()) queue->async([runLoop] { runLoop->stop(); });
      });
      // Started from inside the loop, after the delegate, monitor and stop handler are set, so no
      // early frame or stop is missed.
      runLoop->async([videoSession] { videoSession->session()->startRunning(); });
      runLoop->run();
      // Capture is stopped before summary() reads the counters, because the capture queue changes
      // them without a lock.
      videoSession->session()->stopRunning();
      printer->summary();
      if (failure) {
        std::cerr << "woofsy-cli scan: " << *failure << "\n";
        status = kExitFailure;
      }
    }
  }
  // Undoes the set-up in reverse order. The early returns above come before the set-up and have
  // nothing to undo; a failed configuration also passes through here.
  CaptureDevice::setFileCamera(std::nullopt);
  DispatchQueue::installMain(previousMain);
  return status;
}

}  // namespace

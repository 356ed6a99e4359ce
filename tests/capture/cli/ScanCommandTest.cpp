// woofsy-cli scan, run as a user would, on the shared clips and on clips of
// camera motion made from a shared photo.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <sstream>

#include "CliRunner.h"
#include "TemporaryHome.h"

namespace {

// A test's arguments go through scan(), which runs the command and sorts its standard output into
// one ScanRun, and the tests then check exit status, per-frame lines, events and summary against
// each other. Without --json there is nothing to sort, so a test reads text instead. Clips come
// from the shared folder or from MotionClip, which cuts moving windows out of one photo so that
// the camera path is known exactly. A test should check status before the JSON, because a failed
// run leaves frames empty and summary null.
struct ScanRun {
  int status = -1;
  std::vector<nlohmann::json> frames;
  std::vector<nlohmann::json> events;  // the scan screen's changes
  nlohmann::json summary;
  std::string text;
  std::string errors;  // how it ended and its stderr, for failure messages
};

// Puts "scan" in front of the arguments and runs the command to its end. Parsing is told not to
// throw, so a line that is not JSON comes back discarded and is skipped. A line holding neither a
// "summary" nor an "event" key counts as a frame, so a new kind of JSON line would upset the frame
// counts here.
ScanRun scan(std::vector<std::string> arguments) {
  ScanRun run;
  arguments.insert(arguments.begin(), "scan");
  CliRun cli = runCli(arguments);
  run.status = cli.status;
  run.text = cli.out;
  run.errors = cli.describe();
  std::istringstream lines(run.text);
  for (std::string line; std::getline(lines, line);) {
    auto object = nlohmann::json::parse(line, nullptr, false);
    if (object.is_discarded()) continue;
    if (object.contains("summary")) {
      run.summary = object["summary"];
    } else if (object.contains("event")) {
      run.events.push_back(object);
    } else {
      run.frames.push_back(object);
    }
  }
  return run;
}

TEST(ScanCommand, RealClipsGiveALinePerFrameAndAMatchingSummary) {
  struct Clip {
    const char* name;
    int frames;
  };
  // A frame count of 0 means that the clip's length is not pinned. The summary is then compared
  // with the number of frame lines alone.
  for (Clip clip : {Clip{"dog_real_setter_640x360.mp4", 220}, Clip{"cat_negative_640x338.mp4", 0},
                    Clip{"toy_dog_gray_320x240.mp4", 0}}) {
    SCOPED_TRACE(clip.name);
    ScanRun run = scan({"--json", "--every-frame", std::string(WOOFSY_SHARED_DIR "/video/") + clip.name});
    ASSERT_EQ(run.status, 0);
    ASSERT_TRUE(run.summary.is_object());
    const auto& summary = run.summary;
    EXPECT_EQ(summary["frames"], run.frames.size());
    if (clip.frames) {
      EXPECT_EQ(summary["frames"], clip.frames);
    }
    EXPECT_EQ(summary["dropped"], 0);
    // The first frame has no earlier one to register against, so 220 frames give 219
    // registrations. The loop below checks the same thing frame by frame.
    EXPECT_EQ(summary["registered"], run.frames.size() - 1);
    int handOffs = 0;
    int stable = 0;
    for (std::size_t i = 0; i < run.frames.size(); ++i) {
      const auto& frame = run.frames[i];
      EXPECT_EQ(frame["frame"], i);
      EXPECT_EQ(frame["registered"], i > 0);
      handOffs += frame["handoff"].get<bool>();
      stable += frame["stable"].get<bool>();
      if (i > 0) {
        EXPECT_GT(frame["t"].get<double>(), run.frames[i - 1]["t"].get<double>());
      }
    }
    // The totals are recounted from the frame lines. Classified may be lower than the hand-offs,
    // and dog verdicts lower than classified, so those two are upper bounds rather than
    // equalities.
    EXPECT_EQ(summary["handoffs"], handOffs);
    EXPECT_LE(summary["classified"].get<int>(), handOffs);
    EXPECT_LE(summary["dogVerdicts"].get<int>(), summary["classified"].get<int>());
    EXPECT_EQ(summary["stableVerdicts"], stable);
    EXPECT_GT(summary["registrationMsMedian"].get<double>(), 0);
  }
  // 24 frames a second, at most ten handed on: every third frame.
  // --fast stays as another name of --every-frame.
  ScanRun dog = scan({"--json", "--fast", WOOFSY_SHARED_DIR "/video/dog_real_setter_640x360.mp4"});
  // The hand-offs fall on frames 1, 4, 7 and so on up to 217, which makes 73. Counting from frame
  // 0 would give 74.
  EXPECT_EQ(dog.summary["handoffs"], 73) << dog.errors;
}

TEST(ScanCommand, BadInputIsReportedNotScanned) {
  // Status 2 stands for a command line that cannot be used, and status 1 for a well-formed one
  // whose video cannot be read.
  EXPECT_EQ(scan({}).status, 2);
  EXPECT_EQ(scan({"--loud", "x.mp4"}).status, 2);
  EXPECT_EQ(scan({"a.mp4", "b.mp4"}).status, 2);
  EXPECT_EQ(scan({"-"}).status, 2) << "a video comes from a file";
  EXPECT_EQ(scan({"--json", "/nonexistent/clip.mp4"}).status, 1);
}

// Clips of a camera moving over a shared photo, 30 frames a second.
class MotionClip : public ::testing::Test {
 protected:
  // Stretches the photo to 2040 x 1760, which is a 640 x 360 view with 700 pixels to spare on each
  // side. A failed assertion here keeps the test body from running on an empty canvas.
  void SetUp() override {
    std::vector<cv::String> files;
    cv::glob(WOOFSY_SHARED_DIR "/photos/dogs/beagle/*", files);
    ASSERT_FALSE(files.empty());
    cv::Mat photo = cv::imread(files.front());
    cv::resize(photo, canvas, cv::Size(640 + 2 * kMargin, 360 + 2 * kMargin), 0, 0, cv::INTER_CUBIC);
  }
  // Writes one frame for each position, an offset in pixels from the centred view. Offsets must
  // stay within kMargin either way, or the rectangle leaves the canvas and OpenCV throws. The
  // writer closes as the function returns, so the file is complete before a scan opens it.
  std::string write(const std::string& name, const std::vector<cv::Point>& positions) {
    std::string path = (home.path() / name).string();
    cv::VideoWriter writer(path, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 30, cv::Size(640, 360));
    for (auto p : positions) writer.write(canvas(cv::Rect(kMargin + p.x, kMargin + p.y, 640, 360)).clone());
    return path;
  }
  static constexpr int kMargin = 700;
  TemporaryHome home;
  cv::Mat canvas;
};

TEST_F(MotionClip, PanGivesNoStableVerdict) {
  std::vector<cv::Point> positions;
  // The view slides 40 pixels a frame from -660 to 660, which stays inside the margin of 700.
  for (int i = 0; i < 34; ++i) positions.emplace_back(-660 + 40 * i, 0);
  ScanRun run = scan({"--json", "--every-frame", write("pan.avi", positions)});
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.frames.size(), positions.size());
  for (const auto& frame : run.frames) EXPECT_FALSE(frame["stable"].get<bool>()) << frame.dump();
  EXPECT_EQ(run.summary["stableVerdicts"], 0);
}

TEST_F(MotionClip, TrembleGivesStableVerdictsFromTheSixteenthFrameOn) {
  std::vector<cv::Point> positions;
  // The remainders keep x within -11 to 11 and y within -8 to 8 while making each frame jump: the
  // path starts (-11, -8), (3, -6), (-6, -4). The shake is repeatable and has no lasting drift.
  for (int i = 0; i < 40; ++i) positions.emplace_back((i * 37) % 23 - 11, (i * 53) % 17 - 8);
  ScanRun run = scan({"--json", "--every-frame", write("tremble.avi", positions)});
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.frames.size(), positions.size());
  for (std::size_t i = 0; i < run.frames.size(); ++i) {
    EXPECT_EQ(run.frames[i]["stable"].get<bool>(), i >= 15) << run.frames[i].dump();
  }
}

TEST(ScanCommand, TheDogClipReportsTheDogAndItsBreedAndTheCatClipFewDogs) {
  ScanRun dog = scan({"--json", "--every-frame", WOOFSY_SHARED_DIR "/video/dog_real_setter_640x360.mp4"});
  ASSERT_EQ(dog.status, 0);
  auto has = [](const ScanRun& run, const std::string& kind) {
    return std::any_of(run.events.begin(), run.events.end(), [&](const auto& e) { return e["event"] == kind; });
  };
  EXPECT_TRUE(has(dog, "presence"));
  ASSERT_TRUE(has(dog, "result"));
  // Each result averages the steady scene so far: one frame more each time,
  // at most the window, back to one after the scene changed.
  constexpr int kWindow = 1000;  // the scan screen's: every frame of a steady scene
  int previousFrames = 0;
  for (const auto& event : dog.events) {
    // After a cleared event the next result has to start again at 1. Without this reset, a count
    // that carried on from 7 to 8 across the change would pass.
    if (event["event"] == "cleared") previousFrames = 0;
    if (event["event"] != "result") continue;
    EXPECT_TRUE(event["name"].is_string());
    EXPECT_TRUE(event["identifier"].is_string());
    EXPECT_GT(event["confidence"].get<double>(), 0);
    int frames = event["frames"].get<int>();
    EXPECT_TRUE(frames == 1 || frames == std::min(previousFrames + 1, kWindow)) << event.dump();
    previousFrames = frames;
  }
  // Multiplying before dividing keeps the integer arithmetic meaningful: with 73 classified the
  // bound is 657 / 10 = 65, so at least 66 must be dogs.
  EXPECT_GT(dog.summary["dogVerdicts"].get<int>(), dog.summary["classified"].get<int>() * 9 / 10);
  EXPECT_GT(dog.summary["classifyMsMedian"].get<double>(), 0);

  ScanRun cat = scan({"--json", "--every-frame", WOOFSY_SHARED_DIR "/video/cat_negative_640x338.mp4"});
  ASSERT_EQ(cat.status, 0);
  EXPECT_LT(cat.summary["dogVerdicts"].get<int>(), cat.summary["classified"].get<int>() / 4);
}

// Without --every-frame the scan may drop frames to keep up, and how many depends on the machine.
// The test therefore fixes just the sum: of 20 frames, the 19 after the first are either
// registered or dropped.
TEST_F(MotionClip, RealTimeScanAccountsForEveryFrame) {
  std::vector<cv::Point> positions(20, cv::Point(0, 0));
  ScanRun run = scan({"--json", write("still.avi", positions)});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.frames.size(), positions.size());
  EXPECT_EQ(run.summary["frames"], positions.size());
  EXPECT_EQ(run.summary["registered"].get<int>() + run.summary["dropped"].get<int>(), 19);
}

TEST_F(MotionClip, HumanOutputShowsATimelineAndTheSummary) {
  std::vector<cv::Point> positions(20, cv::Point(0, 0));
  ScanRun run = scan({"--every-frame", write("still.avi", positions)});
  ASSERT_EQ(run.status, 0);
  // The timeline, without the scan screen's changes printed on lines between its pieces.
  std::string timeline;
  std::istringstream lines(run.text);
  for (std::string line; std::getline(lines, line);) {
    // A piece of timeline follows "s  " and consists of marks alone. Lines with a colon are passed
    // over, and the accepted pieces are joined, so the test does not depend on where the output
    // breaks the timeline.
    auto marks = line.find("s  ");
    if (marks == std::string::npos || line.find(':') != std::string::npos) continue;
    std::string rest = line.substr(marks + 3);
    if (!rest.empty() && rest.find_first_not_of("rRuUsS!.?") == std::string::npos) timeline += rest;
  }
  // The string agrees with the summary checked below: its seven capitals, at frames 1, 4, 7, 10,
  // 13, 16 and 19, are the hand-offs, and its five letters s or S, from frame 15 on, are the
  // stable verdicts.
  EXPECT_EQ(timeline, "rUuuUuuUuuUuuUusSssS") << run.text;
  EXPECT_NE(run.text.find("frames 20, dropped 0, registered 19, hand-offs 7, stable verdicts 5"), std::string::npos)
      << run.text;
}

}  // namespace

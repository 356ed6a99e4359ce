// Frame registration per frame at camera sizes, against phase correlation on
// the full-size frame, and the whole video session reading a real clip
// back-to-back. Run with --benchmark_repetitions=N to get medians.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "CaptureDevice.h"
#include "SequenceRequestHandler.h"
#include "VideoSession.h"

namespace {

// Eight views of a shared photo, a few pixels apart, like consecutive frames.
std::vector<std::shared_ptr<const PixelBuffer>> frames(int width, int height) {
  cv::Mat photo = cv::imread(WOOFSY_SHARED_DIR "/photos/dogs/beagle/n02088364_beagle.JPEG");
  cv::Mat canvas;
  cv::resize(photo, canvas, cv::Size(width + 64, height + 64), 0, 0, cv::INTER_CUBIC);
  std::vector<std::shared_ptr<const PixelBuffer>> result;
  for (int i = 0; i < 8; ++i) {
    auto frame = PixelBuffer::create(width, height, PixelFormat::BGRA32);
    cv::Mat target(height, width, CV_8UC4, frame->baseAddress(), frame->bytesPerRow());
    cv::cvtColor(canvas(cv::Rect(32 + (i * 5) % 17 - 8, 32 + (i * 3) % 11 - 5, width, height)), target,
                 cv::COLOR_BGR2BGRA);
    result.push_back(frame);
  }
  return result;
}

// One registration per frame, as the capture queue runs it: each frame is
// prepared once and the previous one comes from the handler's memory.
void BM_Registration(benchmark::State& state) {
  cv::setNumThreads(1);
  auto sequence = frames(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  SequenceRequestHandler handler;
  std::size_t i = 1;
  for (auto _ : state) {
    TranslationalImageRegistrationRequest request(sequence[i % sequence.size()]);
    handler.perform(request, sequence[(i - 1) % sequence.size()]);
    benchmark::DoNotOptimize(request.results());
    ++i;
  }
}
BENCHMARK(BM_Registration)->Args({640, 360})->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The textbook way: grey conversion and cv::phaseCorrelate on the whole frame.
void BM_FullResolutionPhaseCorrelation(benchmark::State& state) {
  cv::setNumThreads(1);
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  auto sequence = frames(width, height);
  auto grey = [&](const PixelBuffer& frame) {
    cv::Mat bgra(height, width, CV_8UC4, const_cast<std::uint8_t*>(frame.baseAddress()), frame.bytesPerRow());
    cv::Mat g, f;
    cv::cvtColor(bgra, g, cv::COLOR_BGRA2GRAY);
    g.convertTo(f, CV_32F);
    return f;
  };
  cv::Mat window;
  cv::createHanningWindow(window, cv::Size(width, height), CV_32F);
  std::size_t i = 1;
  for (auto _ : state) {
    cv::Point2d shift = cv::phaseCorrelate(grey(*sequence[(i - 1) % 8]), grey(*sequence[i % 8]), window);
    benchmark::DoNotOptimize(shift);
    ++i;
  }
}
BENCHMARK(BM_FullResolutionPhaseCorrelation)->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// Counts frames the session finished and wakes the benchmark at the end.
class Finish final : public VideoSessionMonitor {
 public:
  void frameProcessed(const VideoFrameReport&) override { bump(); }
  void frameDropped(std::int64_t, MediaTime) override { bump(); }
  void waitFor(long count) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return frames_ >= count; });
  }
  long frames() {
    std::lock_guard lock(mutex_);
    return frames_;
  }

 private:
  void bump() {
    {
      std::lock_guard lock(mutex_);
      ++frames_;
    }
    done_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable done_;
  long frames_ = 0;
};

double processSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What `woofsy-cli scan --fast` does with the real dog clip: decode, convert,
// register, judge and hand on every frame. Reports frames per second of wall
// time and CPU time per frame over all threads.
void BM_ScanRealClipBackToBack(benchmark::State& state) {
  constexpr long kClipFrames = 220;
  CaptureDevice::setFileCamera(CaptureDevice::FileCamera{
      WOOFSY_SHARED_DIR "/video/dog_real_setter_640x360.mp4", FramePacing::BackToBack, false});
  double frames = 0;
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    auto session = VideoSession::create();
    auto finish = std::make_shared<Finish>();
    session->setMonitor(finish);
    double cpuStart = processSeconds();
    auto start = std::chrono::steady_clock::now();
    session->session()->startRunning();
    finish->waitFor(kClipFrames);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu += processSeconds() - cpuStart;
    frames += static_cast<double>(finish->frames());
    session->session()->stopRunning();
  }
  CaptureDevice::setFileCamera(std::nullopt);
  state.counters["frames_per_second"] = frames / wall;
  state.counters["cpu_ms_per_frame"] = cpu / frames * 1000;
}
BENCHMARK(BM_ScanRealClipBackToBack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

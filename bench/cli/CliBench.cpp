// woofsy-cli as people run it: a photo library identified with one and with
// two jobs (photos a second, CPU time, peak memory), the peak memory of a
// 100-megapixel PNG (one, and two at --jobs 2) against a small photo's, and
// the start-up cost of the quick commands. Medians of several runs; the machine may be shared,
// so CPU times are the steadier figures and the load is printed alongside.
//
//   build/bench/cli_bench [REPETITIONS]        (default 3; the quick commands run 20 times as many)

#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "BenchFigures.h"

namespace fs = std::filesystem;

namespace {

struct Sample {
  double wall = 0;
  double cpu = 0;       // user + system
  double peakMiB = 0;   // the largest resident set
  int status = -1;
};

Sample run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);  // or the child would print it again
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    // Without somewhere to put its output the child measures nothing worth having.
    if (!std::freopen("/dev/null", "w", stdout)) ::_exit(127);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  Sample sample;
  sample.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  sample.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  sample.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  sample.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return sample;
}

struct Figures {
  double wall, cpu, peak;
};

Figures measure(const std::vector<std::string>& arguments, int repetitions) {
  std::vector<double> walls, cpus, peaks;
  for (int i = 0; i < repetitions; ++i) {
    Sample sample = run(arguments);
    if (sample.status != 0) {
      std::fprintf(stderr, "cli_bench: %s exited with %d\n", arguments[1].c_str(), sample.status);
      std::exit(1);
    }
    walls.push_back(sample.wall);
    cpus.push_back(sample.cpu);
    peaks.push_back(sample.peakMiB);
  }
  return {bench::median(walls), bench::median(cpus), *std::max_element(peaks.begin(), peaks.end())};
}

// A PNG of `side` x `side` black pixels: a megabyte or so of file.
bool writeZerosPng(const std::string& path, std::uint32_t side) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(std::size_t(side) * 3, 0);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (std::uint32_t y = 0; y < side; ++y) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

// Peak memory of one 100-megapixel PNG and of two at --jobs 2, medians,
// and as a ratio to a small photo's.
void largeDecodes(const std::string& cli, const std::string& home, const std::string& small, int repetitions) {
  const std::string first = home + "/zeros-1.png", second = home + "/zeros-2.png";
  if (!writeZerosPng(first, 10000) || !fs::copy_file(first, second)) {
    std::fprintf(stderr, "cli_bench: cannot write %s\n", first.c_str());
    std::exit(1);
  }
  std::vector<double> one, two, baseline;
  for (int i = 0; i < repetitions; ++i) {
    baseline.push_back(run({cli, "identify", small}).peakMiB);
    one.push_back(run({cli, "identify", first}).peakMiB);
    two.push_back(run({cli, "identify", "--jobs", "2", first, second}).peakMiB);
  }
  std::printf("identify one small photo:                peak %5.0f MiB (median)\n", bench::median(baseline));
  std::printf("identify a 10000 x 10000 PNG (%4.1f MB):  peak %5.0f MiB (median), %.2fx the small photo's\n",
              static_cast<double>(fs::file_size(first)) / 1e6, bench::median(one),
              bench::median(one) / bench::median(baseline));
  std::printf("identify two of them --jobs 2:           peak %5.0f MiB (median), %.2fx the small photo's\n",
              bench::median(two), bench::median(two) / bench::median(baseline));
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const std::string cli = WOOFSY_CLI;
  const std::string photos = WOOFSY_SHARED_DIR "/photos";
  std::size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(photos)) count += entry.is_regular_file();
  char home[] = "/tmp/woofsy-cli-bench-XXXXXX";
  ::setenv("WOOFSY_HOME", ::mkdtemp(home), 1);

  std::printf("cores %ld, load before %s, %d runs each (medians; peak memory: the largest)\n",
              ::sysconf(_SC_NPROCESSORS_ONLN), bench::loadAverage().c_str(), repetitions);
  // One and two jobs take turns, so a change in the machine's load falls on both alike.
  std::vector<std::vector<double>> walls(2), cpus(2);
  std::vector<double> peaks(2, 0);
  for (int i = 0; i < repetitions; ++i) {
    for (int j = 0; j < 2; ++j) {
      Sample sample = run({cli, "identify", "--jobs", std::to_string(j + 1), "--format", "csv", photos});
      if (sample.status != 0) {
        std::fprintf(stderr, "cli_bench: identify exited with %d\n", sample.status);
        return 1;
      }
      walls[j].push_back(sample.wall);
      cpus[j].push_back(sample.cpu);
      peaks[j] = std::max(peaks[j], sample.peakMiB);
    }
  }
  for (int j = 0; j < 2; ++j) {
    double wall = bench::median(walls[j]), cpu = bench::median(cpus[j]);
    std::printf("identify %zu photos --jobs %d: %6.2f s wall  %5.1f photos/s  CPU %6.2f s (%5.1f photos per CPU-s)  "
                "peak %5.0f MiB\n",
                count, j + 1, wall, count / wall, cpu, count / cpu, peaks[j]);
  }
  std::printf("jobs 2 / jobs 1: %.2fx photos/s (wall), %.2fx CPU time\n",
              bench::median(walls[0]) / bench::median(walls[1]), bench::median(cpus[1]) / bench::median(cpus[0]));

  largeDecodes(cli, home, photos + "/dogs/beagle/n02088364_beagle.JPEG", repetitions);

  for (auto arguments : std::vector<std::vector<std::string>>{{cli, "--version"}, {cli, "defaults", "get", "SEND_USAGE_DATA"}}) {
    Figures f = measure(arguments, repetitions * 20);
    std::printf("%-40s CPU %6.1f ms  wall %6.1f ms  peak %4.0f MiB\n",
                ("woofsy-cli " + arguments[1] + (arguments.size() > 2 ? " " + arguments[2] : "")).c_str(),
                f.cpu * 1000, f.wall * 1000, f.peak);
  }
  std::printf("load after %s\n", bench::loadAverage().c_str());
  fs::remove_all(home);
  return 0;
}

// What identify costs before its first photo: the shared libraries
// woofsy-cli-vision loads (counted by the dynamic linker, LD_DEBUG=libs),
// its start-up CPU time (one photo's run less one photo's share of a batch)
// and a 12-megapixel camera JPEG's cost in a batch against a small photo's.
// Every run is pinned to one core and uses one job, so CPU times compare
// across loads; medians of several runs, with the load printed alongside.
//
//   build/bench/startup_bench [REPETITIONS] [CPU] [PROGRAM]
//
// Defaults: 5 runs, the last core this may use, this build's
// woofsy-cli-vision; PROGRAM measures another build of it (an older one,
// for a before-and-after).

// libjpeg's header needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "BenchFigures.h"

namespace fs = std::filesystem;

namespace {

// perPhoto() divides by kBatch - 1, so this has to stay above 1. It is also the number of files in
// each of the two folders main() prepares.
constexpr int kBatch = 8;

// CPU seconds (user + system) of one run; exits on a failed run.
double cpuOf(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
  // The pointers borrow the strings in `arguments`, and execv needs the closing null. At least two
  // entries are expected, the program and its command, because the failure message prints both.
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The child inherits a copy of any unwritten output, and its freopen would flush that copy a
  // second time.
  std::fflush(stdout);
  pid_t pid = ::fork();
  if (pid == 0) {
    // putenv keeps the pointer rather than a copy; the strings live until execv replaces the
    // process. Running it after the fork keeps the variables out of the parent and later runs.
    for (const auto& variable : environment) ::putenv(const_cast<char*>(variable.c_str()));
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(127);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  // wait4 fills this in for the one child it reaps, whereas RUSAGE_CHILDREN would add up all the
  // earlier runs too.
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  // A child killed by a signal fails here as well. The status printed is the raw wait status, so
  // an exit code of 1 shows as 256.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "startup_bench: %s %s failed (status %d)\n", arguments[0].c_str(), arguments[1].c_str(), status);
    std::exit(1);
  }
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Rows run from the top with no padding, so pixel (x, y) starts at (y * width + x) * 3.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

// A file that does not open gives an empty 0 x 0 picture. A fatal decoding error ends the whole
// process, since that is what jpeg_std_error's default handler does.
Picture readJpeg(const fs::path& path) {
  Picture picture;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return picture;
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  // This has to come after the header is read, which sets the default, and before decompression
  // starts. It fixes three bytes a pixel, which the buffer size and the row offsets below rely on.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  picture.width = int(info.output_width), picture.height = int(info.output_height);
  picture.rgb.resize(std::size_t(picture.width) * picture.height * 3);
  // jpeg_read_scanlines advances output_scanline itself, which both moves the row pointer and ends
  // the loop.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = picture.rgb.data() + std::size_t(info.output_scanline) * picture.width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return picture;
}

// `source` enlarged bilinearly to a phone camera's 4032 x 3024 and written
// at quality 92, about what a phone writes.
bool writeCameraJpeg(const Picture& source, const fs::path& path) {
  constexpr int kWidth = 4032, kHeight = 3024;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  // jpeg_set_defaults derives its settings from in_color_space, so the input is described first;
  // the quality follows because the defaults would overwrite it.
  info.image_width = kWidth, info.image_height = kHeight, info.input_components = 3, info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 92, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(kWidth * 3);
  auto at = [&](int x, int y, int c) { return float(source.rgb[(std::size_t(y) * source.width + x) * 3 + c]); };
  for (int y = 0; y < kHeight; ++y) {
    // Maps pixel centres to pixel centres. With a source 500 high, y = 1512 gives 1512.5 * 500 /
    // 3024 - 0.5 = 249.58, so rows 249 and 250 blend with fy = 0.58; y = 0 gives -0.42, clamped to
    // 0.
    const float sy = std::clamp((y + 0.5f) * source.height / kHeight - 0.5f, 0.0f, float(source.height - 1));
    // On the last source row y1 equals y0, which keeps the blend inside the picture.
    const int y0 = int(sy), y1 = std::min(y0 + 1, source.height - 1);
    const float fy = sy - y0;
    for (int x = 0; x < kWidth; ++x) {
      const float sx = std::clamp((x + 0.5f) * source.width / kWidth - 0.5f, 0.0f, float(source.width - 1));
      const int x0 = int(sx), x1 = std::min(x0 + 1, source.width - 1);
      const float fx = sx - x0;
      for (int c = 0; c < 3; ++c) {
        const float top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * fx;
        const float bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * fx;
        // Blending cannot leave 0 to 255, so adding 0.5 rounds without overflow: 105.8 becomes
        // 106, and 255.5 still truncates to 255.
        row[std::size_t(x) * 3 + c] = static_cast<unsigned char>(top + (bottom - top) * fy + 0.5f);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Buffered bytes may only reach the disk here, so a full disk can still turn the result to
  // false.
  return std::fclose(file) == 0;
}

// The shared libraries the program loaded, as the dynamic linker reports
// each one's initialisation ("calling init"), the program's own included.
int librariesLoaded(const std::string& vision, const fs::path& photo, const fs::path& work) {
  // The dynamic linker appends the process id to this name, giving files such as ld.1234.
  const fs::path log = work / "ld";
  cpuOf({vision, "identify", photo.string()}, {"LD_DEBUG=libs", "LD_DEBUG_OUTPUT=" + log.string()});
  int count = 0;
  for (const auto& entry : fs::directory_iterator(work)) {
    // A prefix test, which passes over the other entries in the work folder, such as small and
    // camera.
    if (entry.path().filename().string().rfind("ld.", 0) != 0) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) count += line.find("calling init:") != std::string::npos;
    // Removing each log keeps a later call from counting this run again.
    fs::remove(entry.path());
  }
  return count;
}

// Medians in CPU seconds. `one` holds start-up plus one photo, `batch` start-up plus kBatch
// photos, so their difference is seven photos' work: 0.5 s and 1.2 s give 0.1 s a photo, leaving
// 0.4 s for start-up.
struct Costs {
  double one, batch;
  double perPhoto() const { return (batch - one) / (kBatch - 1); }
};

// Single and batch runs alternate, so a drift in the machine's load touches both medians. `first`
// should be one of the photos in `folder`, or the subtraction compares different work.
Costs costs(const std::string& vision, const fs::path& folder, const fs::path& first, int repetitions) {
  std::vector<double> ones, batches;
  for (int i = 0; i < repetitions; ++i) {
    ones.push_back(cpuOf({vision, "identify", "--jobs", "1", first.string()}));
    batches.push_back(cpuOf({vision, "identify", "--jobs", "1", folder.string()}));
  }
  return {bench::median(ones), bench::median(batches)};
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ::sched_getaffinity(0, sizeof allowed, &allowed);
  int cpu = argc > 2 ? std::atoi(argv[2]) : -1;
  // Searches down from the highest core number and stops at the first one allowed. A negative CPU
  // argument also ends up here.
  for (int c = 0; cpu < 0 && c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(CPU_SETSIZE - 1 - c, &allowed)) cpu = CPU_SETSIZE - 1 - c;
  }
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  // The mask survives both fork and execv, so pinning this process once pins every measured run.
  if (::sched_setaffinity(0, sizeof one, &one) != 0) {
    std::fprintf(stderr, "startup_bench: cannot pin to core %d\n", cpu);
    return 1;
  }

  const std::string vision = argc > 3 ? argv[3] : WOOFSY_CLI_VISION;
  // mkdtemp replaces the X's in place, so this must be a writable array.
  char home[] = "/tmp/woofsy-startup-bench-XXXXXX";
  const fs::path work = ::mkdtemp(home);
  ::setenv("WOOFSY_HOME", work.c_str(), 1);
  std::vector<fs::path> photos;
  for (const auto& entry : fs::recursive_directory_iterator(WOOFSY_SHARED_DIR "/photos/dogs")) {
    if (entry.is_regular_file() && entry.path().extension() == ".JPEG") photos.push_back(entry.path());
  }
  // Directory order is unspecified; sorting picks the same photos on each run over the same
  // folder.
  std::sort(photos.begin(), photos.end());
  // Checked before the resize, which would otherwise pad a short list with empty paths.
  if (photos.size() < kBatch) {
    std::fprintf(stderr, "startup_bench: fewer than %d dog photos in " WOOFSY_SHARED_DIR "/photos/dogs\n", kBatch);
    return 1;
  }
  photos.resize(kBatch);
  fs::create_directories(work / "small");
  fs::create_directories(work / "camera");
  std::vector<fs::path> small, camera;
  // Both folders get the same pictures, so the small and camera batches differ in image size and
  // encoding, not in subject.
  for (int i = 0; i < kBatch; ++i) {
    small.push_back(work / "small" / ("photo" + std::to_string(i) + ".jpg"));
    camera.push_back(work / "camera" / ("photo" + std::to_string(i) + ".jpg"));
    fs::copy_file(photos[std::size_t(i)], small.back());
    if (!writeCameraJpeg(readJpeg(photos[std::size_t(i)]), camera.back())) {
      std::fprintf(stderr, "startup_bench: cannot write %s\n", camera.back().c_str());
      return 1;
    }
  }

  std::printf("%s\ncore %d, load before %s, %d runs each (medians), one job\n", vision.c_str(), cpu,
              bench::loadAverage().c_str(), repetitions);
  std::printf("libraries loaded by identify of one photo: %d\n", librariesLoaded(vision, small[0], work));
  const Costs smallCosts = costs(vision, work / "small", small[0], repetitions);
  const Costs cameraCosts = costs(vision, work / "camera", camera[0], repetitions);
  std::printf("identify one small photo:        CPU %6.1f ms; a batch of %d: %6.1f ms, %5.1f ms a photo\n",
              smallCosts.one * 1000, kBatch, smallCosts.batch * 1000, smallCosts.perPhoto() * 1000);
  std::printf("start-up (one photo less its share of the batch): CPU %6.1f ms\n",
              (smallCosts.one - smallCosts.perPhoto()) * 1000);
  std::printf("identify one 4032 x 3024 JPEG:   CPU %6.1f ms; a batch of %d: %6.1f ms, %5.1f ms a photo\n",
              cameraCosts.one * 1000, kBatch, cameraCosts.batch * 1000, cameraCosts.perPhoto() * 1000);
  // Both shares already exclude start-up, so the ratio compares the work on the photos alone.
  std::printf("a 12-megapixel JPEG costs %.2fx a small photo in a batch\n",
              cameraCosts.perPhoto() / smallCosts.perPhoto());
  std::printf("load after %s\n", bench::loadAverage().c_str());
  fs::remove_all(work);
  return 0;
}

// woofsy-cli identify: the app's photo recognition, for files, folders and
// whole photo libraries.

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <set>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BatchRunner.h"
#include "BreedHeatMap.h"
#include "Command.h"
#include "Console.h"
#include "DispatchQueue.h"
#include "HtmlReport.h"
#include "OutputFile.h"
#include "PhotoIdentifier.h"
#include "PhotoList.h"
#include "ProgressBar.h"
#include "Report.h"
#include "RunLoop.h"
#include "Shard.h"
#include "XmpSidecar.h"

namespace {

struct Options {
  std::vector<std::string> photos;
  std::string filesFrom;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  std::string format = "text";
  bool json = false;
  std::string output;
  bool resume = false;
  bool xmp = false;
  bool dryRun = false;
  std::string shard;
  std::size_t views = BreedClassifier::kBestPhotoViews;
  std::string heatMaps;
  std::string dogCheck = "strict";
};

constexpr const char* kName = "identify";
// Photos read from standard input are held whole; a bound keeps a stray
// stream from taking all memory.
constexpr std::size_t kLargestStandardInput = 512u << 20;

namespace fs = std::filesystem;

// One PNG name in `folder` per photo: the photo's name, and a count after it
// for a name already taken (beagle.png, beagle-2.png), so photos of the same
// name from different folders do not overwrite each other.
std::vector<fs::path> heatMapFiles(const fs::path& folder, const std::vector<PhotoEntry>& photos) {
  std::set<std::string> taken;
  std::vector<fs::path> files;
  for (const auto& photo : photos) {
    std::string stem = photo.path == "-" ? "standard-input" : fs::path(photo.path).stem().string();
    std::string name = stem;
    for (int count = 2; taken.count(name); ++count) name = stem + "-" + std::to_string(count);
    taken.insert(name);
    files.push_back(folder / (name + ".png"));
  }
  return files;
}

// The folder for --heatmap, made if missing; an error when nothing can be
// written into it, found before any photo is read.
Status heatMapFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return Error{Error::Kind::writeFailed, folder.string() + ": cannot be made: " + error.message()};
  if (!fs::is_directory(folder, error)) return Error{Error::Kind::writeFailed, folder.string() + " is not a folder"};
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return Error{Error::Kind::writeFailed, folder.string() + ": cannot be written: " + std::strerror(errno)};
  }
  return Done{};
}

std::atomic<bool> interrupted{false};
std::atomic<int> interruption{0};

// The first Ctrl-C (or SIGTERM, as a cluster's scheduler sends at its time
// limit) lets the photos in hand finish and the report be written; a second
// one ends the process at once.
void onSignal(int signal) {
  interruption = signal;
  interrupted = true;
  std::signal(signal, SIG_DFL);
}

// Where the report goes: a file that appears whole at the end, or standard
// output line by line.
class ReportSink {
 public:
  Status open(const std::string& path) {
    if (path.empty() || path == "-") return Done{};
    auto file = OutputFile::create(path);
    if (!file) return file.error();
    file_.emplace(std::move(*file));
    return Done{};
  }
  Status write(const std::string& text) {
    if (file_) return file_->write(text);
    std::cout << text << std::flush;
    if (!std::cout) return Error{Error::Kind::writeFailed, "standard output cannot be written"};
    return Done{};
  }
  Status finish() { return file_ ? file_->commit() : Status(Done{}); }

 private:
  std::optional<OutputFile> file_;
};

int run(Options& options) {
  auto format = reportFormatNamed(options.json ? "jsonl" : options.format);
  if (!format) return usageError(kName, "unknown format " + options.format);
  std::optional<Shard> shard = Shard{};
  if (!options.shard.empty()) shard = Shard::parse(options.shard);
  if (!shard) return usageError(kName, "--shard takes K/N with 1 <= K <= N, e.g. 2/8");
  if (options.resume && options.output.empty()) return usageError(kName, "--resume needs --output FILE");
  if (options.resume && *format != ReportFormat::jsonl && *format != ReportFormat::csv) {
    return usageError(kName, "--resume works with --format jsonl or csv");
  }
  if (options.dryRun && !options.xmp) return usageError(kName, "--dry-run goes with --xmp");

  // stdout carries only the report; diagnostics must not mix in.
  Console::useStandardError(true);

  std::vector<std::string> items = options.photos;
  if (!options.filesFrom.empty()) {
    auto listed = readPhotoList(options.filesFrom, std::cin);
    if (!listed) return failure(kName, listed.error().message);
    items.insert(items.end(), listed->begin(), listed->end());
  }
  if (items.empty()) return usageError(kName, "no photo given (PHOTO... or --files-from FILE)");
  const bool photoFromStandardInput = std::count(items.begin(), items.end(), "-") > 0;
  if (photoFromStandardInput && options.filesFrom == "-") {
    return usageError(kName, "standard input cannot be both the list and a photo");
  }

  EarlierReport earlier;
  if (options.resume) {
    std::ifstream in(options.output, std::ios::binary);
    if (in) {
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      auto read = readEarlierReport(text, *format);
      if (!read) return failure(kName, options.output + ": " + read.error().message + "; not resumed, left as it is");
      earlier = std::move(*read);
    }
  }

  std::vector<PhotoEntry> photos;
  for (auto& entry : expandPhotoItems(items)) {
    if (!shard->contains(entry.path) || earlier.files.count(entry.path)) continue;
    photos.push_back(std::move(entry));
  }
  std::vector<fs::path> heatMaps;
  if (!options.heatMaps.empty()) {
    if (auto made = heatMapFolder(options.heatMaps); !made) return failure(kName, made.error().message);
    heatMaps = heatMapFiles(options.heatMaps, photos);
  }
  std::vector<std::uint8_t> standardInput;
  if (photoFromStandardInput) {
    standardInput.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (standardInput.size() > kLargestStandardInput) return failure(kName, "the photo on standard input is too large");
  }

  // A classifier per worker, up to one per core: each has its own models, so
  // no worker waits for another's network. Workers beyond the cores share
  // them (a model runs one picture at a time) and only overlap decoding, so
  // memory grows with the cores, not with --jobs.
  auto loop = std::make_shared<RunLoop>();
  auto previousMain = DispatchQueue::installMain(loop);
  const unsigned workers = std::max(1u, std::min<unsigned>(options.jobs, std::max<std::size_t>(1, photos.size())));
  const unsigned classifiers = std::min(workers, std::max(1u, std::thread::hardware_concurrency()));
  std::vector<PhotoIdentifier> identifiers;
  for (unsigned i = 0; i < classifiers; ++i) {
    auto components = BreedClassifier::shippedComponents();
    components.photoViews = options.views;
    auto classifier = BreedClassifier::create(std::move(components));
    if (auto problem = PhotoIdentifier::modelProblem(*classifier)) {
      DispatchQueue::installMain(previousMain);
      return failure(kName, *problem);
    }
    identifiers.emplace_back(classifier, *format == ReportFormat::html);
    identifiers.back().setDogCheck(options.dogCheck == "any-of-five" ? DogCheck::anyOfFive : DogCheck::strict);
    if (!heatMaps.empty()) {
      auto heatMap = BreedHeatMap::loadShipped();
      if (!heatMap) {
        DispatchQueue::installMain(previousMain);
        return failure(kName, "--heatmap: " + heatMap.error().message);
      }
      identifiers.back().setHeatMap(*heatMap);
    }
  }

  ReportSink sink;
  if (auto opened = sink.open(options.output); !opened) return failure(kName, opened.error().message);
  Status written = Done{};
  auto emit = [&](const std::string& text) {
    if (written) written = sink.write(text);
  };
  if (*format == ReportFormat::csv && shard->index == 1) emit(csvHeader() + "\n");
  for (const auto& row : earlier.rows) emit(row);

  interrupted = false;
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  ProgressBar progress(stderr, ::isatty(STDERR_FILENO) == 1, photos.size());
  int status = kExitSuccess;
  std::vector<PhotoRecord> kept;  // for the HTML report, written at the end
  std::size_t done = 0;
  BatchRunner::run(
      photos.size(), workers,
      [&](std::size_t index, unsigned worker) {
        return identifiers[worker % identifiers.size()].identify(photos[index], &standardInput,
                                                                 heatMaps.empty() ? fs::path() : heatMaps[index]);
      },
      [&](std::size_t, PhotoRecord&& record) {
        progress.finish();
        if (record.error) status = kExitFailure;
        if (record.heatMapError) {
          std::cerr << "woofsy-cli identify: " << record.file << ": " << *record.heatMapError << "\n";
          status = kExitFailure;
        }
        if (options.xmp && record.dog && record.file != "-") {
          BreedTag tag{record.name, record.breeds.front().identifier, record.breeds.front().confidence};
          if (options.dryRun) {
            std::cerr << "would write " << XmpSidecar::pathFor(record.file).string() << ":";
            for (const auto& line : XmpSidecar::describe(tag)) std::cerr << "\n  " << line;
            std::cerr << "\n";
          } else if (auto sidecar = XmpSidecar::writeBreed(record.file, tag); !sidecar) {
            std::cerr << "woofsy-cli identify: " << sidecar.error().message << "\n";
            status = kExitFailure;
          }
        }
        switch (*format) {
          case ReportFormat::text: emit(textLine(record) + "\n"); break;
          case ReportFormat::jsonl: emit(jsonLine(record) + "\n"); break;
          case ReportFormat::csv: emit(csvRow(record) + "\n"); break;
          case ReportFormat::html: kept.push_back(std::move(record)); break;
        }
        progress.update(++done);
      },
      interrupted, [&] { progress.update(done); });
  progress.finish();
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  DispatchQueue::installMain(previousMain);

  if (*format == ReportFormat::html) emit(htmlReport(kept, "Woofsy report: " + std::to_string(kept.size()) + " photos"));
  if (written) written = sink.finish();
  if (!written) return failure(kName, written.error().message);
  if (interrupted) {
    std::cerr << "woofsy-cli identify: interrupted after " << done << " of " << photos.size() << " photos"
              << (options.output.empty() ? "" : "; " + options.output + " holds them (--resume goes on)") << "\n";
    return 128 + interruption.load();
  }
  return status;
}

const CommandRegistration registration({
    kName,
    "the breed in each photo, for files, folders and lists (JPEG, PNG, WebP, BMP, TIFF, HEIC)",
    [](CLI::App& app) -> Command::Run {
      auto options = std::make_shared<Options>();
      app.add_option("PHOTO", options->photos, "photos and folders (walked; photos found by content); - is standard input")
          ->type_name("");
      app.add_option("--files-from", options->filesFrom,
                     "also the photos listed in FILE, one a line or NUL-separated (find -print0); - is standard input")
          ->type_name("FILE");
      app.add_option("-j,--jobs", options->jobs, "photos identified at once (default: the number of cores)")
          ->check(CLI::Range(1u, 64u))
          ->type_name("N");
      app.add_option("--format", options->format, "text, jsonl, csv or html (one self-contained page with thumbnails)")
          ->check(CLI::IsMember({"text", "jsonl", "csv", "html"}))
          ->type_name("FORMAT");
      app.add_flag("--json", options->json, "the same as --format jsonl");
      app.add_option("-o,--output", options->output,
                     "write the report to FILE, complete or not at all (default: standard output)")
          ->type_name("FILE");
      app.add_flag("--resume", options->resume,
                   "skip the photos already in the --output report (jsonl or csv) and add the rest");
      app.add_flag("--xmp", options->xmp,
                   "write the breed into PHOTO.xmp beside each dog photo for photo managers (the photo is never touched)");
      app.add_flag("--dry-run", options->dryRun, "with --xmp: list what would be written, write nothing");
      app.add_option("--shard", options->shard,
                     "only the photos of part K of N (a stable hash of the path), for running a library on N machines")
          ->type_name("K/N");
      app.add_option("--views", options->views,
                     "views of each photo whose answers are averaged: 1 the photo as it is, 2 also its mirror image, "
                     "3 also the whole photo letter-boxed (default)")
          ->check(CLI::Range(std::size_t{1}, std::size_t{3}));
      app.add_option("--heatmap", options->heatMaps,
                     "also write, for each photo with a dog, a PNG into DIR (made if missing) named after the photo: "
                     "the whole photo with where the breed model found its evidence for the top breed laid over it, "
                     "yellow (less) to red (more evidence), clear where there is none")
          ->type_name("DIR");
      app.add_option("--dog-check", options->dogCheck,
                     "what makes a dog: strict (default), the dog classes hold more than half of the general "
                     "model's answer, in the photo or in the dog's region; any-of-five, a dog among its five best "
                     "labels (as the app decides; calls more animals dogs)")
          ->check(CLI::IsMember({"strict", "any-of-five"}))
          ->type_name("strict|any-of-five");
      app.footer(
          "Exit status: 0 all photos identified, 1 a photo could not be read or a file not written, 2 bad usage, "
          "130 interrupted (Ctrl-C: the photos in hand finish and the report is written).");
      return [options] { return run(*options); };
    },
});

}  // namespace

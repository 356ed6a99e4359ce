// woofsy-cli identify: the app's photo recognition, for files, folders and
// whole photo libraries.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BatchRunner.h"
#include "BoundedRead.h"
#include "BreedHeatMap.h"
#include "Command.h"
#include "Console.h"
#include "DispatchQueue.h"
#include "HeatMapFile.h"
#include "HtmlReport.h"
#include "MLPredictionOptions.h"
#include "ImageFile.h"
#include "Interruption.h"
#include "PhotoIdentifier.h"
#include "PhotoList.h"
#include "ProgressBar.h"
#include "Report.h"
#include "ReportWriter.h"
#include "RunLoop.h"
#include "Shard.h"
#include "Utf8.h"
#include "XmpSidecar.h"

namespace {

struct Options {
  std::vector<std::string> photos;
  std::string filesFrom;
  unsigned jobs = unsigned(MLComputeThreads::allCores());
  std::string format = "text";
  bool json = false;
  std::string output;
  bool resume = false;
  bool xmp = false;
  bool dryRun = false;
  std::string shard;
  std::size_t views = BreedClassifier::kBestPhotoViews;
  std::string heatMaps;
  bool unreadableOk = false;
  bool list = false;
  std::string dogCheck = "strict";
};

constexpr const char* kName = "identify";

namespace fs = std::filesystem;

// The folder for --heatmap, made if missing; an error when nothing can be
// written into it, found before any photo is read.
Status heatMapFolder(const fs::path& folder) {
  std::error_code error;
  // A folder that already exists is not an error here.
  fs::create_directories(folder, error);
  if (error) return Error{Error::Kind::writeFailed, folder.string() + ": cannot be made: " + error.message()};
  if (!fs::is_directory(folder, error)) return Error{Error::Kind::writeFailed, folder.string() + " is not a folder"};
  // Making a file in a folder takes both write and search permission on it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return Error{Error::Kind::writeFailed, folder.string() + ": cannot be written: " + std::strerror(errno)};
  }
  return Done{};
}

// A report path that would destroy something is refused before a photo is
// read: a folder, FIFO, device or socket, and above all one of the inputs
// (the report would replace the photo). A missing folder is made.
Status checkReportPath(const std::string& output) {
  if (output.empty() || output == "-") return Done{};
  struct stat status {};
  if (::stat(output.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) {
      return Error{Error::Kind::cannotOpen, output + " is not a regular file (a folder, FIFO, device or socket); "
                                                     "the report needs a file"};
    }
    return Done{};
  }
  if (errno != ENOENT) return Error{Error::Kind::cannotOpen, output + ": " + std::strerror(errno)};
  // A cluster's job array names its reports in a folder nobody made yet.
  fs::path folder = fs::path(output).parent_path();
  std::error_code error;
  if (!folder.empty()) fs::create_directories(folder, error);
  if (error) return Error{Error::Kind::cannotOpen, output + ": the folder " + folder.string() + " cannot be made: " +
                                                       error.message()};
  return Done{};
}

Status reportIsNoInput(const std::string& output, const std::vector<PhotoEntry>& photos, const std::string& list) {
  struct stat report {};
  if (output.empty() || output == "-" || ::stat(output.c_str(), &report) != 0) return Done{};
  auto same = [&](const std::string& path) {
    struct stat status {};
    return path != "-" && ::stat(path.c_str(), &status) == 0 && status.st_dev == report.st_dev &&
           status.st_ino == report.st_ino;
  };
  if (!list.empty() && same(list)) {
    return Error{Error::Kind::invalidData, output + " is the list of photos; the report would replace it"};
  }
  for (const auto& photo : photos) {
    if (same(photo.path)) {
      return Error{Error::Kind::invalidData, output + " is one of the photos; the report would replace it"};
    }
  }
  return Done{};
}

// "12 photos: 9 dogs, 2 without a dog, 1 unreadable; 3.1 s": the last line
// of every run, for a scheduler's log.
std::string summaryText(std::size_t photos, std::size_t dogs, std::size_t unreadable, double seconds) {
  char time[32];
  std::snprintf(time, sizeof time, "%.1f s", seconds);
  return std::to_string(photos) + (photos == 1 ? " photo: " : " photos: ") + std::to_string(dogs) +
         (dogs == 1 ? " dog, " : " dogs, ") + std::to_string(photos - dogs - unreadable) + " without a dog, " +
         std::to_string(unreadable) + " unreadable; " + time;
}

// What the sidecar of a dog photo gets: every dog, each with its box.
PhotoTags sidecarTags(const PhotoRecord& record) {
  PhotoTags tags;
  tags.width = record.size[0];
  tags.height = record.size[1];
  tags.orientation = record.orientation;
  for (const auto& dog : record.dogs) {
    if (dog.breeds.empty()) continue;
    const auto& likeliest = dog.breeds.front();
    std::optional<std::array<int, 4>> box;
    if (tags.width > 0 && tags.height > 0) box = dog.box;
    tags.dogs.push_back({{dog.name, likeliest.identifier, likeliest.confidence}, box});
  }
  // A record of the breeds alone, no dog placed: keywords, no region.
  if (tags.dogs.empty()) {
    tags.dogs.push_back({{record.name, record.breeds.front().identifier, record.breeds.front().confidence}, {}});
  }
  return tags;
}

std::string rowOf(const PhotoRecord& record, ReportFormat format) {
  switch (format) {
    case ReportFormat::text: return textLine(record) + "\n";
    case ReportFormat::jsonl: return jsonLine(record) + "\n";
    case ReportFormat::csv: return csvRow(record) + "\n";
    case ReportFormat::html: break;
  }
  return "";
}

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
  if (auto checked = checkReportPath(options.output); !checked) return failure(kName, checked.error().message);

  std::vector<std::string> items = options.photos;
  if (!options.filesFrom.empty()) {
    auto listed = readPhotoList(options.filesFrom);
    if (!listed) return failure(kName, listed.error().message);
    items.insert(items.end(), listed->begin(), listed->end());
  }
  if (items.empty()) return usageError(kName, "no photo given (PHOTO... or --files-from FILE)");
  const bool photoFromStandardInput = std::count(items.begin(), items.end(), "-") > 0;
  if (photoFromStandardInput && options.filesFrom == "-") {
    return usageError(kName, "standard input cannot be both the list and a photo");
  }
  std::vector<PhotoEntry> expanded = expandPhotoItems(items, HeatMapFile::isMarked);
  if (auto clash = reportIsNoInput(options.output, expanded, options.filesFrom); !clash) {
    return failure(kName, clash.error().message);
  }

  if (options.list) {
    // What a run with these arguments reports on, one row each: for a
    // scheduler's merge to check that every photo has its row.
    for (const auto& entry : expanded) {
      if (shard->contains(entry.path)) std::cout << terminalQuoted(entry.path) << "\n";
    }
    return kExitSuccess;
  }

  const std::string header = *format == ReportFormat::csv && shard->index == 1 ? csvHeader() + "\n" : "";
  auto report = ReportWriter::open(options.output, *format, header, options.resume);
  if (!report) return failure(kName, report.error().message);

  // A report resumed with another shard count would gain photos another
  // shard also reports, and the merged library would have them twice.
  // (A name that is not UTF-8 is written with U+FFFD in it: its hash says
  // nothing.)
  for (const auto& file : report->carriedFiles()) {
    if (validUtf8(file) == file && !shard->contains(file)) {
      return failure(kName, options.output + " holds photos of another shard than " + options.shard +
                                "; not resumed (a rerun must give the shard count of the first run)");
    }
  }

  std::vector<PhotoEntry> photos;
  for (auto& entry : expanded) {
    if (!shard->contains(entry.path) || report->done().count(entry.uri)) continue;
    photos.push_back(std::move(entry));
  }
  std::vector<fs::path> heatMaps;
  if (!options.heatMaps.empty()) {
    if (auto made = heatMapFolder(options.heatMaps); !made) return failure(kName, made.error().message);
    for (const auto& photo : photos) heatMaps.emplace_back(HeatMapFile::pathFor(options.heatMaps, photo));
  }
  std::string standardInput;
  if (photoFromStandardInput) {
    auto bytes = readWholeStream(STDIN_FILENO, ImageFile::kMaximumFileBytes, "a photo");
    if (!bytes) return failure(kName, bytes.error().message);
    standardInput = std::move(*bytes);
  }

  // A classifier per worker, up to one per core: each has its own models, so
  // no worker waits for another's network. Workers beyond the cores share
  // them (a model runs one picture at a time) and only overlap decoding, so
  // memory grows with the cores, not with --jobs.
  auto loop = std::make_shared<RunLoop>();
  auto previousMain = DispatchQueue::installMain(loop);
  const unsigned workers = std::max(1u, std::min<unsigned>(options.jobs, std::max<std::size_t>(1, photos.size())));
  const unsigned classifiers = std::min(workers, unsigned(MLComputeThreads::allCores()));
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

  // The first Ctrl-C (or SIGTERM) lets the photos in hand finish and the
  // report be written; a second one ends the process at once.
  auto interruption = std::make_optional<Interruption>();
  std::atomic<bool>& interrupted = interruption->requested();

  ProgressBar progress(stderr, ::isatty(STDERR_FILENO) == 1, photos.size());
  const auto started = std::chrono::steady_clock::now();
  int status = kExitSuccess;
  std::size_t dogs = 0, unreadable = 0;
  Status written = Done{};
  std::vector<PhotoRecord> kept;  // for the HTML report, written at the end
  std::size_t done = 0;
  // The workers' model threads together never outnumber the cores: a team
  // whose members wait for another worker's core waits at every layer.
  const int threadsPerWorker = std::max(1, MLComputeThreads::allCores() / int(workers));
  BatchRunner::run(
      photos.size(), workers,
      [&](std::size_t index, unsigned worker) {
        MLComputeThreads::Scope threads(threadsPerWorker);
        return identifiers[worker % identifiers.size()].identify(photos[index], &standardInput,
                                                                 heatMaps.empty() ? fs::path() : heatMaps[index]);
      },
      [&](std::size_t, PhotoRecord&& record) {
        progress.finish();
        if (record.error) {
          // On stderr whatever the report's format and place: a scheduler's
          // log must say which photo failed, not only the report.
          std::cerr << "woofsy-cli identify: " << terminalQuoted(record.file) << ": " << terminalSafe(*record.error)
                    << "\n";
          ++unreadable;
          if (!options.unreadableOk) status = kExitFailure;
        }
        dogs += record.dog;
        if (record.heatMapError) {
          std::cerr << "woofsy-cli identify: " << terminalSafe(*record.heatMapError) << "\n";
          status = kExitFailure;
        }
        if (options.xmp && record.dog && record.file != "-") {
          const PhotoTags tags = sidecarTags(record);
          if (options.dryRun) {
            std::cerr << "would write " << terminalQuoted(XmpSidecar::pathFor(record.file).string()) << ":";
            for (const auto& line : XmpSidecar::describe(tags)) std::cerr << "\n  " << terminalSafe(line);
            std::cerr << "\n";
          } else if (auto sidecar = XmpSidecar::writeTags(record.file, tags); !sidecar) {
            // The photo's row says so too (its answer still stands), and
            // --resume tries the sidecar again.
            std::cerr << "woofsy-cli identify: " << terminalSafe(sidecar.error().message) << "\n";
            record.error = sidecar.error().message;
            status = kExitFailure;
          }
        }
        if (*format == ReportFormat::html) {
          kept.push_back(std::move(record));
        } else if (*format == ReportFormat::text && record.error) {
          // A text report lists answers; its errors went to stderr above.
        } else if (written) {
          written = report->write(rowOf(record, *format), record.uri);
          // A report that cannot take more rows (a full disk) ends the run:
          // identifying on would only lose the answers.
          if (!written) interrupted = true;
        }
        progress.update(++done);
      },
      interrupted, [&] { progress.update(done); });
  progress.finish();
  const bool stoppedEarly = interrupted;
  const int interruptedStatus = interruption->exitStatus();
  interruption.reset();
  DispatchQueue::installMain(previousMain);

  if (written) {
    written = *format == ReportFormat::html
                  ? report->finish(htmlReport(kept, "Woofsy report: " + std::to_string(kept.size()) + " photos"))
                  : report->finish();
  }
  if (!written) {
    return failure(kName, written.error().message +
                              (options.output.empty() ? "" : "; the rows written are kept for --resume"));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cerr << "woofsy-cli identify: " << summaryText(done, dogs, unreadable, seconds);
  if (stoppedEarly) {
    std::cerr << "; interrupted after " << done << " of " << photos.size() << " photos"
              << (options.output.empty() ? "" : "; " + terminalQuoted(options.output) + " holds them (--resume goes on)");
  }
  std::cerr << "\n";
  if (stoppedEarly) return interruptedStatus;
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
      app.add_option("-j,--jobs", options->jobs, "photos identified at once, 1 to 64 (default: the number of cores)")
          ->check(inRange(1u, 64u))
          ->type_name("N");
      addChoice(app, "--format", options->format, {"text", "jsonl", "csv", "html"},
                "the report: text (default), jsonl, csv or html (one self-contained page with thumbnails)");
      app.add_flag("--json", options->json, "the same as --format jsonl");
      app.add_option("-o,--output", options->output,
                     "write the report to FILE, replaced whole when the run ends; rows done are kept at once for --resume "
                     "(default: standard output)")
          ->type_name("FILE");
      app.add_flag("--resume", options->resume,
                   "skip the photos already in the --output report (jsonl or csv) and add the rest");
      app.add_flag("--xmp", options->xmp,
                   "write the breeds into PHOTO.xmp beside each dog photo for photo managers, each dog also as a region "
                   "(the photo is never touched)");
      app.add_flag("--dry-run", options->dryRun, "with --xmp: list what would be written, write nothing");
      app.add_option("--shard", options->shard,
                     "only the photos of part K of N (a stable hash of the path), for running a library on N machines")
          ->type_name("K/N");
      app.add_option("--views", options->views,
                     "views of each photo whose answers are averaged: 1 the photo as it is, 2 also its mirror image, "
                     "3 also the whole photo letter-boxed (default)")
          ->check(inRange(std::size_t{1}, std::size_t{3}))
          ->type_name("N");
      app.add_option("--heatmap", options->heatMaps,
                     "also write, for each photo with a dog, a PNG into DIR (made if missing), NAME-HASH.png after the photo "
                     "(never over a file it did not write): "
                     "the whole photo with where the breed model found its evidence for the top breed laid over "
                     "it, yellow (less) to red (more evidence), clear where there is none")
          ->type_name("DIR");
      app.add_flag("--list", options->list,
                   "print the photos this run would report on (of its shard), one a line, and identify none");
      app.add_flag("--unreadable-ok", options->unreadableOk,
                   "exit 0 when the run finished and its only failures are photos that could not be read (each still "
                   "gets its error line and row), for schedulers that hold later jobs on a failure");
      addChoice(app, "--dog-check", options->dogCheck, {"strict", "any-of-five"},
                "what makes a dog: strict (default), the dog classes hold more than half of the general "
                "model's answer, in the photo or in the dog's region; any-of-five, a dog among its five best "
                "labels (as the app decides; calls more animals dogs)");
      app.footer(
          "Every photo that cannot be read gets a line on stderr, and a summary line (photos, dogs, unreadable, time) "
          "ends every run there. Exit status: 0 all photos identified, 1 a photo could not be read (0 with "
          "--unreadable-ok) or a file not written, 2 bad usage, 130 interrupted (Ctrl-C: the photos in hand finish and "
          "the report is written), 143 SIGTERM likewise.");
      return [options] { return run(*options); };
    },
});

}  // namespace

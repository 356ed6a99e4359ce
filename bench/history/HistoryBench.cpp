// What keeping a scan costs the main queue when a result opens (the
// thumbnail of a phone photo and a durable insert), and what the history
// screen pays to list and search a full store.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "HistoryStore.h"
#include "ScanHistory.h"
#include "Thumbnail.h"

namespace fs = std::filesystem;

namespace {

fs::path freshFolder() {
  std::string pattern = (fs::temp_directory_path() / "woofsy-bench-XXXXXX").string();
  return fs::path(mkdtemp(pattern.data()));
}

// A photo of `width` x `height` with some detail, as a phone hands it over.
std::shared_ptr<PixelBuffer> photo(int width, int height) {
  auto buffer = PixelBuffer::create(width, height, PixelFormat::ARGB32);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = buffer->row(y);
    for (int x = 0; x < width; ++x) {
      row[x * 4] = 255;
      row[x * 4 + 1] = static_cast<std::uint8_t>(x ^ y);
      row[x * 4 + 2] = static_cast<std::uint8_t>(x * 3 + y);
      row[x * 4 + 3] = static_cast<std::uint8_t>(y * 5);
    }
  }
  return buffer;
}

HistoryEntry entry(std::int64_t time, std::vector<std::uint8_t> thumbnail) {
  HistoryEntry kept;
  kept.time = time;
  kept.breeds = {{"beagle", 0.7}, {"basset", 0.1}, {"pug", 0.08}, {"whippet", 0.05}, {"chow", 0.02}};
  kept.thumbnail = std::move(thumbnail);
  return kept;
}

// The classified picture of a 12-megapixel photo down to its thumbnail.
void thumbnailOfAPhonePhoto(benchmark::State& state) {
  auto picture = photo(4032, 3024);
  for (auto _ : state) benchmark::DoNotOptimize(jpegThumbnail(*picture, ScanHistory::kThumbnailSide, 0.8));
}
BENCHMARK(thumbnailOfAPhonePhoto)->Unit(benchmark::kMillisecond);

// One durable insert with its thumbnail into a store already holding many.
void keepOneScan(benchmark::State& state) {
  auto thumbnail = *jpegThumbnail(*photo(640, 480), ScanHistory::kThumbnailSide, 0.8);
  HistoryStore store(freshFolder() / "history.sqlite", 5000);
  std::int64_t time = 0;
  for (int i = 0; i < state.range(0); ++i) (void)store.add(entry(++time, thumbnail));
  for (auto _ : state) benchmark::DoNotOptimize(store.add(entry(++time, thumbnail)));
}
BENCHMARK(keepOneScan)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

// The history screen's read of a full store, and a search over it.
void listAndSearchAFullStore(benchmark::State& state) {
  static const fs::path file = [] {
    auto thumbnail = *jpegThumbnail(*photo(640, 480), ScanHistory::kThumbnailSide, 0.8);
    fs::path path = freshFolder() / "history.sqlite";
    HistoryStore store(path, 5000);
    for (int i = 0; i < 5000; ++i) (void)store.add(entry(i, thumbnail));
    return path;
  }();
  HistoryStore store(file);
  BreedNames names;
  for (auto _ : state) {
    auto entries = store.entries();
    int found = 0;
    for (const auto& kept : *entries) found += ScanHistory::matches(kept, "beag", names);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(listAndSearchAFullStore)->Unit(benchmark::kMillisecond);

}  // namespace

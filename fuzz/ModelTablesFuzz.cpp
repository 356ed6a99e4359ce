// What a compiled model folder and the label table say: metadata.json and
// labels.txt of a model (the first byte picks which one the input replaces),
// and the dog label table (resnetTitles.json).

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzTargets.h"
#include "MLModel.h"
#include "MLModelConfiguration.h"
#include "ResnetTitle.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMetadata = R"({"format":1,"input":{"name":"data","width":4,"height":4,"channelOrder":"RGB",
"pixelScale":1,"mean":[0,0,0],"std":[1,1,1],"centerCropFraction":1},"output":{"name":"prob","classes":2}})";

// A folder in memory where the machine has one (writing it must be cheap),
// removed when the process ends.
struct ScratchFolder {
  fs::path path = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                  ("woofsy-fuzz-model-" + std::to_string(getpid()) + ".mlmodelc");
  ScratchFolder() { fs::create_directories(path); }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

const fs::path& modelFolder() {
  static const ScratchFolder folder;
  return folder.path;
}

void write(const fs::path& file, std::string_view text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

int fuzzModelTables(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool metadataFromInput = data[0] % 2 == 0;
  write(modelFolder() / "metadata.json", metadataFromInput ? text : std::string_view(kMetadata));
  write(modelFolder() / "labels.txt", metadataFromInput ? std::string_view("dog\ncat\n") : text);
  static_cast<void>(MLModel::load(modelFolder(), MLModelConfiguration()));
  static_cast<void>(ResnetTitle::decodeList(text));
  return 0;
}

WOOFSY_FUZZ_MAIN(fuzzModelTables)

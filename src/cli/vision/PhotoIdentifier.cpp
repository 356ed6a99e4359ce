/*
 * Turns one photo into a PhotoRecord: the picture is decoded, classified and described, with a
 * thumbnail and a heat map if wanted. identify drives this and leaves the conversion of the
 * classifier's answer to the recordOf overloads. Failures travel as text inside the record, so one
 * bad photo does not stop a batch. Two pixel scales are in play: thumbnails and heat maps use
 * boxes of the decoded picture, while the record holds boxes of the full-size photo.
 */
#include "PhotoIdentifier.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

#include "Base64.h"
#include "HeatMapFile.h"
#include "ImageEncoding.h"
#include "MLModelConfiguration.h"
#include "OutputFile.h"
#include "PupkinRepository.h"
#include "PupkinsModel.h"
#include "Resnet50.h"
#include "StillImage.h"

namespace {

// The classifiers read 224 x 224 pixels from the centre 87.5 % of a picture
// (256 on its shorter side). A large JPEG is decoded straight to a smaller
// size, but to no less than twice that: the final shrink then still averages
// over the pixels, and the answers stay those of the whole picture (a
// phone's 12-megapixel photo decodes at 1/4). Report thumbnails are smaller
// still.
constexpr int kSmallestUsefulSide = 512;

}  // namespace

// The boxes must be in the pixels of picture. Any failure gives an empty string, so a photo
// without a thumbnail still keeps its answer.
std::string thumbnailURI(const PixelBuffer& picture, int side, const std::vector<DogRegion>& boxes) {
  if (picture.width() <= 0 || picture.height() <= 0) return "";
  // Capped at 1, so a small picture is not enlarged. For side 144, a 1024 x 768 picture gets
  // 0.140625 and becomes 144 x 108.
  double scale = std::min(1.0, static_cast<double>(side) / std::max(picture.width(), picture.height()));
  // A very long, thin picture would round to zero on its short side; one pixel is the least.
  int width = std::max(1, static_cast<int>(picture.width() * scale));
  int height = std::max(1, static_cast<int>(picture.height() * scale));
  auto small = PixelBuffer::create(width, height, picture.format());
  if (!small) return "";
  // Each small pixel is the mean of the block of pictures pixels it covers.
  for (int y = 0; y < height; ++y) {
    // A block ends where the next begins, so shrinking counts each source row once: from 768 rows
    // to 108, the first blocks are rows 0 to 6 and 7 to 13. The maximum keeps a block from being
    // empty, which would divide by zero below.
    int y0 = y * picture.height() / height, y1 = std::max(y0 + 1, (y + 1) * picture.height() / height);
    for (int x = 0; x < width; ++x) {
      int x0 = x * picture.width() / width, x1 = std::max(x0 + 1, (x + 1) * picture.width() / width);
      std::uint32_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* row = picture.row(sy);
        for (int sx = x0; sx < x1; ++sx) {
          for (int c = 0; c < 4; ++c) sum[c] += row[sx * 4 + c];
        }
      }
      std::uint32_t count = static_cast<std::uint32_t>((y1 - y0) * (x1 - x0));
      for (int c = 0; c < 4; ++c) small->row(y)[x * 4 + c] = static_cast<std::uint8_t>(sum[c] / count);
    }
  }
  // Each dog's box, numbered as the report lists the dogs.
  cv::Mat pixels(height, width, CV_8UC4, small->row(0), small->bytesPerRow());
  const bool argb = small->format() == PixelFormat::ARGB32;
  // The same pink in either byte order: alpha comes first for ARGB32 and last otherwise.
  const cv::Scalar pink = argb ? cv::Scalar(255, 255, 64, 160) : cv::Scalar(160, 64, 255, 255);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const cv::Rect box(int(boxes[i].x * scale), int(boxes[i].y * scale), std::max(1, int(boxes[i].width * scale)),
                       std::max(1, int(boxes[i].height * scale)));
    cv::rectangle(pixels, box, pink, 2);
    // putText places the lower left corner of the text, so this offset puts the number just inside
    // the box's top left corner.
    cv::putText(pixels, std::to_string(i + 1), box.tl() + cv::Point(4, 14), cv::FONT_HERSHEY_SIMPLEX, 0.45, pink, 1,
                cv::LINE_AA);
  }
  // pixels is a view of small's own memory, not a copy, so the boxes drawn through it are in the
  // JPEG.
  auto jpeg = jpegData(*small, 0.75);
  if (!jpeg) return "";
  return "data:image/jpeg;base64," + base64(*jpeg);
}

PhotoIdentifier::PhotoIdentifier(std::shared_ptr<BreedClassifier> classifier, bool thumbnails)
    : classifier_(std::move(classifier)), thumbnails_(thumbnails) {}

// No result means no dog: the record then carries the file name and no breeds.
PhotoRecord PhotoIdentifier::recordOf(const std::string& file, const std::optional<ScanResult>& result) {
  PhotoRecord record;
  record.file = file;
  if (!result) return record;
  PupkinRepository repository;
  record.dog = true;
  for (const auto& breed : result->topBreeds()) {
    record.breeds.push_back({breed.identifier, repository.displayName(breed.identifier), breed.confidence});
  }
  // Taking front() relies on topBreeds having given at least one breed for a single-breed result.
  record.name = result->isSingleBreed() ? record.breeds.front().name : ScanResult::kMixedBreedName;
  return record;
}

PhotoRecord PhotoIdentifier::recordOf(const std::string& file, const BreedClassifier::Recognition& recognition,
                                      int reduction) {
  PhotoRecord record = recordOf(file, recognition.result);
  // Boxes in the photo's own pixels, not in those of the smaller picture
  // it was decoded to.
  const int scale = std::max(reduction, 1);
  // With a reduction of 4, a box at 100, 50 of 200 x 150 becomes 400, 200 of 800 x 600.
  auto boxOf = [scale](const DogRegion& region) {
    return std::array<int, 4>{region.x * scale, region.y * scale, region.width * scale, region.height * scale};
  };
  // Filled in before the return for photos without a dog, so their records also show what the
  // decision rested on.
  PhotoRecord::DogEvidence evidence;
  evidence.dogMass = recognition.evidence.dogMass;
  evidence.dogInTopFive = recognition.evidence.dogInTopFive;
  evidence.regionDogMass = recognition.evidence.regionDogMass;
  if (const auto& region = recognition.evidence.region) evidence.region = boxOf(*region);
  record.evidence = evidence;
  if (!recognition.result) return record;
  PupkinRepository repository;
  for (const auto& found : recognition.dogs) {
    PhotoRecord::Dog dog;
    dog.box = boxOf(found.box);
    for (const auto& breed : found.result.topBreeds()) {
      dog.breeds.push_back({breed.identifier, repository.displayName(breed.identifier), breed.confidence});
    }
    // A dog without breeds gets the mixed name instead of reading the front of an empty list.
    dog.name = found.result.isSingleBreed() && !dog.breeds.empty() ? dog.breeds.front().name
                                                                   : ScanResult::kMixedBreedName;
    record.dogs.push_back(std::move(dog));
  }
  return record;
}

// standardInput matters only for the path "-", and is only read, so several workers can share it.
// An empty heatMapFile means no heat map.
PhotoRecord PhotoIdentifier::identify(const PhotoEntry& entry, const std::string* standardInput,
                                      const std::filesystem::path& heatMapFile) {
  PhotoRecord record;
  record.file = entry.path;
  record.uri = entry.uri;
  // An entry that already carries an error is passed on undecoded, with its path and uri, so it
  // still gets its row.
  if (entry.error) {
    record.error = entry.error;
    return record;
  }
  auto image = entry.path == "-" && standardInput
                   ? StillImage::fromData({reinterpret_cast<const std::uint8_t*>(standardInput->data()),
                                           standardInput->size()},
                                          kSmallestUsefulSide)
                                                  : StillImage::contentsOfFile(entry.path, kSmallestUsefulSide);
  if (!image) {
    record.error = image.error().message;
    return record;
  }
  auto buffer = BreedClassifier::pixelBuffer(*image);
  if (!buffer) {
    record.error = "the picture cannot be drawn";
    return record;
  }
  auto recognition = classifier_->recognise(buffer, dogCheck_);
  if (!recognition) {
    record.error = "the classifier gave no answer";
    return record;
  }
  // This replaces the whole record, including the uri set at the top, which is why uri is assigned
  // again.
  record = recordOf(entry.path, *recognition, image->reduction());
  record.uri = entry.uri;
  // A photo decoded at 1/4 to 1008 x 756 is recorded as 4032 x 3024, the same scale as the boxes
  // in the record.
  record.size = {int(image->size().width) * image->reduction(), int(image->size().height) * image->reduction()};
  record.orientation = int(image->imageOrientation());
  // Taken from the recognition and not from record.evidence, whose box is already scaled up: the
  // heat map is computed on the decoded buffer.
  const std::optional<DogRegion> region = recognition->evidence.region;
  if (thumbnails_) {
    std::vector<DogRegion> boxes;
    // A single dog needs no box; the numbers serve to tell several apart.
    if (recognition->dogs.size() > 1) {
      for (const auto& dog : recognition->dogs) boxes.push_back(dog.box);
    }
    record.thumbnail = thumbnailURI(*buffer, 144, boxes);
  }
  // record.dog also guards the front() below, since a record without a dog has no breeds.
  if (heatMap_ && record.dog && !heatMapFile.empty()) {
    record.heatMapError = writeHeatMap(*buffer, record.breeds.front().identifier, region, heatMapFile, entry.uri);
    if (!record.heatMapError) record.heatMap = heatMapFile.string();
  }
  return record;
}

// Returns the problem as text, and nullopt on success. The caller stores it in heatMapError, so
// the breed answer stands even when the image fails.
std::optional<std::string> PhotoIdentifier::writeHeatMap(const PixelBuffer& picture, const std::string& breed,
                                                         const std::optional<DogRegion>& region,
                                                         const std::filesystem::path& file,
                                                         const std::string& uri) const {
  // Asked first, so a file that must not be replaced costs no heat map computation.
  if (auto allowed = HeatMapFile::mayReplace(file, uri); !allowed) return allowed.error().message;
  auto heat = heatMap_->heat(picture, breed, {}, region);
  if (!heat) return "no heat map: " + heat.error().message;
  auto overlay = heatMapOverlay(picture, *heat, true);
  auto png = overlay ? pngData(*overlay) : std::nullopt;
  if (!png) return "the heat map cannot be drawn";
  auto output = OutputFile::create(file);
  if (!output) return output.error().message;
  const auto marked = HeatMapFile::marked(*png, uri);
  // The view points into marked, which has to live until the write is done.
  Status written = output->write(std::string_view(reinterpret_cast<const char*>(marked.data()), marked.size()));
  // Commit only follows a complete write; a failure of either step reaches the caller through the
  // same message.
  if (written) written = output->commit();
  if (!written) return written.error().message;
  return std::nullopt;
}

// Meant to be asked before a classifier is put to work; nullopt means that both models are there.
// The load error goes first because it names the cause.
std::optional<std::string> PhotoIdentifier::modelProblem(const BreedClassifier& classifier) {
  // The classifier leaves a model that fails to load out silently; here the
  // user should hear why instead of "no dog found" for every photo.
  if (const auto& error = classifier.loadError()) return error->message;
  if (!classifier.breedModel() || !classifier.resnetModel()) return "a model is missing";
  return std::nullopt;
}

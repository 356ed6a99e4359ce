/*
 * Turns a breed model's last feature map into heat over a photo and paints that heat on it. load()
 * pairs the model with the classifier weights that heat() needs to weigh the map's channels. In
 * heat(), the whole photo and, if given, a closer region are each read by the model; each read
 * goes through classActivationMap() and heatOverRegion() onto one shared coarse grid. The two are
 * merged there, blurred, scaled back to a peak of 1 and stretched to photo size. heatMapOverlay()
 * takes a grid of exactly that size. heat() changes no member, so calls share only the model and
 * the weights.
 */
#include "BreedHeatMap.h"

#include <algorithm>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "MLImagePreprocessor.h"
#include "PhotoViews.h"
#include "PupkinsModel.h"

namespace {

// How much of the colour ramp shows where the evidence is strongest; it
// fades to nothing where there is none, so the photo shows untouched there.
constexpr double kMostOpacity = 0.65;
// The longer side the whole photo is read at.
constexpr int kWholeReadSide = 576;
// The heat grid's longer side before it is stretched over the photo: the
// model reads the photo at that size, so a finer grid would only interpolate.
constexpr int kGridSide = kWholeReadSide;
// How far the heat is blurred, in cells of that grid: about a fifth of a
// feature map position (32 cells), enough to round off the positions' corners.
constexpr double kSmoothing = 6;

// Yellow through orange to red for heat from 0 to 1, as hues at full
// saturation (BGR).
cv::Mat rampColours(const cv::Mat& heat) {
  cv::Mat hue;
  // The hue is 30 - 30 x heat: 0 gives 30, 0.5 gives 15 (orange), 1 gives 0. Heat above 1 would go
  // negative and saturates to 0, so it stays red.
  heat.convertTo(hue, CV_8U, -30.0, 30.0);  // OpenCV's hues run to 180: yellow 30, red 0
  cv::Mat full(heat.size(), CV_8U, cv::Scalar(255));
  cv::Mat hsv, colours;
  cv::merge(std::vector<cv::Mat>{hue, full, full}, hsv);
  cv::cvtColor(hsv, colours, cv::COLOR_HSV2BGR);
  return colours;
}

// "less", a strip of the ramp, "more evidence", in white on a dark band.
void drawLegend(cv::Mat& band) {
  band.setTo(cv::Scalar(40, 40, 40, 255));
  const double scale = std::max(0.35, band.rows / 40.0);
  // A 24-row band gives scale 0.6, and 0.6 x 1.5 truncates to 0, hence the floor of one pixel.
  const int thickness = std::max(1, int(scale * 1.5));
  const int font = cv::FONT_HERSHEY_SIMPLEX;
  int baseline = 0;
  cv::Size less = cv::getTextSize("less", font, scale, thickness, &baseline);
  cv::Size more = cv::getTextSize("more evidence", font, scale, thickness, &baseline);
  const int margin = band.rows / 3;
  const int textY = (band.rows + less.height) / 2;
  cv::putText(band, "less", {margin, textY}, font, scale, cv::Scalar(255, 255, 255, 255), thickness, cv::LINE_AA);
  const int rampLeft = margin * 2 + less.width;
  // Measured from the right edge, so that "more evidence" ends one margin short of it and the ramp
  // takes whatever lies between the two words.
  const int rampRight = band.cols - margin * 2 - more.width;
  cv::putText(band, "more evidence", {rampRight + margin, textY}, font, scale, cv::Scalar(255, 255, 255, 255),
              thickness, cv::LINE_AA);
  // On a narrow band the words leave no room. The ramp is then skipped, as a matrix or rectangle
  // of negative width would make OpenCV throw.
  if (rampRight <= rampLeft) return;
  cv::Mat steps(1, rampRight - rampLeft, CV_32F);
  for (int x = 0; x < steps.cols; ++x) steps.at<float>(0, x) = float(x) / float(std::max(1, steps.cols - 1));
  // The ramp as the photo shows it: from nothing (the band itself) to red.
  cv::Mat colours = rampColours(steps), strip(1, steps.cols, CV_8UC4);
  for (int x = 0; x < steps.cols; ++x) {
    const double t = steps.at<float>(0, x);
    const cv::Vec3b c = colours.at<cv::Vec3b>(0, x);
    // Blends from the band's own grey of 40, so the ramp has no visible left edge: t = 0 gives
    // exactly 40 in each colour, t = 1 the pure ramp colour.
    strip.at<cv::Vec4b>(0, x) = cv::Vec4b(cv::saturate_cast<std::uint8_t>(40 * (1 - t) + c[0] * t),
                                          cv::saturate_cast<std::uint8_t>(40 * (1 - t) + c[1] * t),
                                          cv::saturate_cast<std::uint8_t>(40 * (1 - t) + c[2] * t), 255);
  }
  cv::Mat ramp = band(cv::Rect(rampLeft, margin, steps.cols, band.rows - 2 * margin));
  // `ramp` is a view into the band and already has the size and type resize() wants, so the result
  // lands in the band itself. The single row of `strip` is repeated down its height.
  cv::resize(strip, ramp, ramp.size(), 0, 0, cv::INTER_NEAREST);
}

// OpenCV's view of a grid, sharing its values.
cv::Mat matOf(const HeatGrid& grid) {
  // The grid must outlive the view and keep its vector unresized. The const_cast lets one helper
  // serve inputs and outputs; write through it only where the grid itself is not const.
  return cv::Mat(grid.height, grid.width, CV_32F, const_cast<float*>(grid.values.data()));
}

HeatGrid zeroGrid(int width, int height) {
  return {width, height, std::vector<float>(std::size_t(width) * std::size_t(height), 0.0f)};
}

}  // namespace

// Takes the pair as it comes; that the weights and the labels count the same classes is checked in
// load().
BreedHeatMap::BreedHeatMap(std::shared_ptr<const MLModel> model, MLClassifierHead head)
    : model_(std::move(model)), head_(std::move(head)) {}

Result<std::shared_ptr<const BreedHeatMap>> BreedHeatMap::load(const std::filesystem::path& modelFolder,
                                                               MLModelConfiguration configuration) {
  auto head = readClassifierHead(modelFolder / "model.onnx");
  if (!head) return Error{head.error().kind, modelFolder.filename().string() + ": " + head.error().message};
  // The weights are read before the model because they name the feature map, and the model has to
  // be told at loading which inner tensor to hand out.
  configuration.setInnerTensorNames({head->featureMapName});
  auto model = MLModel::load(modelFolder, configuration);
  if (!model) return model.error();
  // A label's index is used directly as the row of weights, so the two counts have to agree or
  // heat() would weigh the map for the wrong class.
  if (head->classes() != (*model)->modelDescription().classLabels.size()) {
    return Error{Error::Kind::unsupported, modelFolder.filename().string() + ": the classifier's weights cover " +
                                               std::to_string(head->classes()) + " classes, the scores " +
                                               std::to_string((*model)->modelDescription().classLabels.size())};
  }
  return std::shared_ptr<const BreedHeatMap>(std::make_shared<BreedHeatMap>(std::move(*model), std::move(*head)));
}

Result<std::shared_ptr<const BreedHeatMap>> BreedHeatMap::loadShipped() {
  MLModelConfiguration configuration;
  configuration.setComputeUnits(MLComputeUnits::cpuOnly);
  return load(PupkinsModel::urlOfModelInThisBundle(), configuration);
}

Result<HeatGrid> BreedHeatMap::heat(const PixelBuffer& photo, std::string_view breed,
                                   const MLPredictionOptions& options,
                                   const std::optional<DogRegion>& region) const {
  const auto& labels = model_->modelDescription().classLabels;
  // One past the last label stands for "not chosen yet". An unknown breed is refused here, before
  // any model run; an empty one is settled once the scores are in.
  std::size_t index = labels.size();
  if (!breed.empty()) {
    index = std::size_t(std::find(labels.begin(), labels.end(), breed) - labels.begin());
    if (index == labels.size()) {
      return Error{Error::Kind::invalidData, "the breed model has no breed \"" + std::string(breed) + "\""};
    }
  }
  if (photo.width() <= 0 || photo.height() <= 0) {
    return Error{Error::Kind::invalidData, "the picture's size or layout is unusable"};
  }
  MLPredictionOptions threads = options;
  if (threads.threads <= 0) threads.threads = MLComputeThreads::idleCores();
  // The whole photo, nothing cut off, at a finer size than the model's own:
  // its map then has a cell every 32 pixels of that size, fine enough to lie
  // on a small dog rather than on the lawn around it.
  const double shrink = double(kWholeReadSide) / std::max(photo.width(), photo.height());
  // Each side is rounded to whole 32-pixel cells on its own, between 2 and 18 of them. For 1920 x
  // 1080, shrink is 0.3: 576 gives 18 cells, and 324 gives 10.1, so 10 cells or 320 pixels.
  auto side = [&](int length) { return std::clamp(int(std::lround(length * shrink / 32.0)), 2, kWholeReadSide / 32) * 32; };
  auto prediction = model_->predictWhole(photo, side(photo.width()), side(photo.height()), threads);
  if (!prediction) return prediction.error();
  if (prediction->innerTensors.empty()) return Error{Error::Kind::internal, "the model gave no feature map"};
  if (index == labels.size()) {
    const auto& scores = prediction->probabilities;
    // The first of equal scores wins. The region's read below uses this same class, even if its
    // own scores would favour another.
    index = std::size_t(std::max_element(scores.begin(), scores.end()) - scores.begin());
  }
  HeatGrid map = classActivationMap(prediction->innerTensors.front(), head_.weightsOf(index));
  if (map.empty()) return Error{Error::Kind::internal, "the feature map does not fit the classifier's weights"};

  const auto& input = model_->modelDescription().imageInput;
  // Photo pixels per grid cell, one value for both axes, so the grid keeps the photo's
  // proportions: 1920 x 1080 gives about 3.33 and a grid of 576 x 324, whatever the model's read
  // was rounded to.
  const double cell = double(std::max(photo.width(), photo.height())) / kGridSide;
  const int gridWidth = std::max(1, int(std::lround(photo.width() / cell)));
  const int gridHeight = std::max(1, int(std::lround(photo.height() / cell)));
  HeatGrid grid = heatOverRegion(map, 0, 0, photo.width(), photo.height(), gridWidth, gridHeight, cell);

  // The region, read closer, sharpens the heat where the dog is.
  if (region && region->width > 0 && region->height > 0) {
    // A region that cannot be cropped or read is no error: the heat of the whole photo stands
    // alone.
    if (auto crop = croppedPicture(photo, region->x, region->y, region->width, region->height)) {
      auto close = model_->predict(*crop, threads);
      if (close && !close->innerTensors.empty()) {
        HeatGrid closeMap = classActivationMap(close->innerTensors.front(), head_.weightsOf(index));
        const cv::Rect closeRead = inputCropOf(crop->width(), crop->height(), input);
        // closeRead is the part of the crop the model's preparation reads, counted from the crop's
        // corner; adding the region's corner turns it into photo pixels.
        HeatGrid closeGrid = heatOverRegion(closeMap, region->x + closeRead.x, region->y + closeRead.y,
                                            closeRead.width, closeRead.height, gridWidth, gridHeight, cell);
        if (!closeGrid.empty()) {
          for (std::size_t i = 0; i < grid.values.size(); ++i) {
            // Both grids have the same cells, so they pair by index. Each map was divided by its
            // own largest value, so the hottest spot of either read counts alike, and the closer
            // read can add heat but not remove it.
            grid.values[i] = std::max(grid.values[i], closeGrid.values[i]);
          }
        }
      }
    }
  }

  cv::Mat smooth = matOf(grid).clone();
  cv::GaussianBlur(smooth, smooth, cv::Size(), kSmoothing);
  double largest = 0;
  cv::minMaxLoc(smooth, nullptr, &largest);
  // Blurring lowers the peak, so the grid is scaled again to bring the hottest place back to 1.
  // Without evidence the largest value is 0 and the grid stays zero.
  if (largest > 0) smooth /= largest;
  HeatGrid heat = zeroGrid(photo.width(), photo.height());
  // Writes straight into `heat`, whose view already has the right size and type.
  cv::resize(smooth, matOf(heat), matOf(heat).size(), 0, 0, cv::INTER_LINEAR);
  cv::Mat all = matOf(heat);
  cv::max(all, 0.0, all);
  cv::min(all, 1.0, all);
  return heat;
}

HeatGrid heatOverRegion(const HeatGrid& map, double readX, double readY, double readWidth, double readHeight,
                        int gridWidth, int gridHeight, double cell) {
  // The negated comparisons also turn away NaN, which `<= 0` would let through.
  if (map.empty() || gridWidth <= 0 || gridHeight <= 0 || !(readWidth > 0) || !(readHeight > 0) || !(cell > 0)) {
    return {};
  }
  HeatGrid grid = zeroGrid(gridWidth, gridHeight);
  // Grid cell -> map position, cell centres on both sides.
  const double perX = double(map.width) / readWidth, perY = double(map.height) / readHeight;
  // Grid cell g has its centre at photo pixel (g + 0.5) x cell; less readX and times perX that is
  // a place on the map, and the last 0.5 turns it into an index of position centres. With cell 2,
  // readX 0 and 64 photo pixels a position, g = 16 gives 33/64 - 0.5, about 0.02: nearly the
  // centre of position 0.
  const cv::Matx23d toMap(cell * perX, 0, (0.5 * cell - readX) * perX - 0.5,  //
                          0, cell * perY, (0.5 * cell - readY) * perY - 0.5);
  cv::Mat target = matOf(grid);
  // The matrix leads from grid to map, hence WARP_INVERSE_MAP. Replicating the border keeps the
  // outer half of the edge positions at their heat instead of fading them towards 0.
  cv::warpAffine(matOf(map), target, toMap, target.size(), cv::INTER_CUBIC | cv::WARP_INVERSE_MAP,
                 cv::BORDER_REPLICATE);
  for (int y = 0; y < gridHeight; ++y) {
    float* row = target.ptr<float>(y);
    const double photoY = (y + 0.5) * cell;
    for (int x = 0; x < gridWidth; ++x) {
      const double photoX = (x + 0.5) * cell;
      const bool inside =
          photoX >= readX && photoX < readX + readWidth && photoY >= readY && photoY < readY + readHeight;
      // Cubic interpolation can overshoot 0 and 1 beside steep steps, and the replicated border
      // would otherwise spread edge heat over everything outside the rectangle.
      row[x] = inside ? std::clamp(row[x], 0.0f, 1.0f) : 0.0f;
    }
  }
  return grid;
}

HeatGrid classActivationMap(const MLTensor& features, std::span<const float> classWeights) {
  const auto& shape = features.shape;
  if (shape.size() != 4 || shape[0] != 1 || std::size_t(shape[1]) != classWeights.size() || shape[2] <= 0 ||
      shape[3] <= 0 || features.values.size() != std::size_t(shape[1] * shape[2] * shape[3])) {
    return {};
  }
  HeatGrid map = zeroGrid(int(shape[3]), int(shape[2]));
  const std::size_t positions = map.values.size();
  for (std::size_t k = 0; k < classWeights.size(); ++k) {
    const float weight = classWeights[k];
    // The tensor holds one whole channel after another, each row by row like the grid, so channel
    // k starts k x positions values in.
    const float* channel = features.values.data() + k * positions;
    for (std::size_t p = 0; p < positions; ++p) map.values[p] += weight * channel[p];
  }
  // Negative parts are cut only after the full sum, so channels that speak against the breed can
  // cancel those that speak for it. Sums of -2, 1 and 4 become 0, 0.25 and 1.
  for (float& value : map.values) value = std::max(value, 0.0f);
  const float largest = *std::max_element(map.values.begin(), map.values.end());
  if (largest > 0) {
    for (float& value : map.values) value /= largest;
  }
  return map;
}

HeatGrid heatOverPhoto(const HeatGrid& map, int width, int height, const MLImageInputDescription& input) {
  if (width <= 0 || height <= 0) return {};
  HeatGrid heat = zeroGrid(width, height);
  // An empty map still gives a photo-sized grid of zeros; only an unusable size gives an empty
  // one.
  if (map.empty()) return heat;
  cv::Rect view = inputCropOf(width, height, input);
  cv::Mat region = matOf(heat)(view);
  cv::resize(matOf(map), region, view.size(), 0, 0, cv::INTER_LINEAR);
  return heat;
}

std::shared_ptr<PixelBuffer> heatMapOverlay(const PixelBuffer& photo, const HeatGrid& grid, bool legend) {
  if (photo.width() <= 0 || photo.height() <= 0 || grid.height != photo.height() || grid.width != photo.width() ||
      grid.values.size() != std::size_t(grid.width) * std::size_t(grid.height) || (photo.format() != PixelFormat::BGRA32 && photo.format() != PixelFormat::ARGB32)) {
    return nullptr;
  }
  // A fourteenth of the photo's height, but at least 24 rows: 1080 gives 77, while 280 would give
  // 20 and gets 24.
  const int legendHeight = legend ? std::max(24, photo.height() / 14) : 0;
  auto overlay = PixelBuffer::create(photo.width(), photo.height() + legendHeight, PixelFormat::BGRA32);
  if (!overlay) return nullptr;
  const cv::Mat heat = matOf(grid);
  const cv::Mat colours = rampColours(heat);
  const bool argb = photo.format() == PixelFormat::ARGB32;
  for (int y = 0; y < photo.height(); ++y) {
    const std::uint8_t* from = photo.row(y);
    std::uint8_t* to = overlay->row(y);
    const float* h = heat.ptr<float>(y);
    const cv::Vec3b* c = colours.ptr<cv::Vec3b>(y);
    for (int x = 0; x < photo.width(); ++x) {
      const std::uint8_t* pixel = from + x * 4;
      // ARGB32 stores alpha first and blue last, so its bytes are picked in reverse to give the
      // blue, green, red order of the ramp.
      const std::uint8_t bgr[3] = {argb ? pixel[3] : pixel[0], argb ? pixel[2] : pixel[1], argb ? pixel[1] : pixel[2]};
      const double opacity = kMostOpacity * std::clamp(double(h[x]), 0.0, 1.0);
      // Heat 0.5 gives opacity 0.325: a channel of 100 under a ramp value of 255 becomes 67.5 +
      // 82.9, so 150.
      for (int i = 0; i < 3; ++i) to[x * 4 + i] = cv::saturate_cast<std::uint8_t>(bgr[i] * (1 - opacity) + c[x][i] * opacity);
      to[x * 4 + 3] = 255;
    }
  }
  if (legend) {
    // Wraps the overlay's own memory, with its row length as the step since rows may be padded, so
    // the legend is drawn in place.
    cv::Mat all(overlay->height(), overlay->width(), CV_8UC4, overlay->row(0), overlay->bytesPerRow());
    cv::Mat band = all(cv::Rect(0, photo.height(), photo.width(), legendHeight));
    drawLegend(band);
  }
  return overlay;
}

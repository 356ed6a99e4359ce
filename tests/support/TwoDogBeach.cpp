/*
 * Pastes two scaled dog photos onto a resized beach and records each rectangle, giving up with an
 * empty list at the first failed read or write.
 */
#include "TwoDogBeach.h"

#include <algorithm>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>

namespace TwoDogBeach {

std::vector<Placed> write(const std::filesystem::path& file) {
  const std::filesystem::path photos = std::filesystem::path(WOOFSY_SHARED_DIR) / "photos";
  cv::Mat scene = cv::imread((photos / "other" / "inet_n09428293_seashore.JPEG").string());
  if (scene.empty()) return {};
  // Multiplying before the integer division keeps the proportions: 500x375 becomes 900x675.
  cv::resize(scene, scene, cv::Size(900, 900 * scene.rows / scene.cols));
  std::vector<Placed> placed;
  const char* dogs[] = {"dalmatian/n02110341_dalmatian.JPEG", "rottweiler/n02106550_Rottweiler.JPEG"};
  for (std::size_t i = 0; i < 2; ++i) {
    cv::Mat dog = cv::imread((photos / "dogs" / dogs[i]).string());
    if (dog.empty()) return {};
    // The tighter limit wins: on a 900x675 scene, a 500x400 dog gets min(0.684, 1.519) and becomes
    // 342 wide.
    const double scale = std::min(0.38 * scene.cols / dog.cols, 0.9 * scene.rows / dog.rows);
    cv::resize(dog, dog, {}, scale, scale, cv::INTER_AREA);
    const int x = i == 0 ? 20 : scene.cols - dog.cols - 20, y = (scene.rows - dog.rows) / 2;
    // The rectangle is a view into the scene's pixels and matches the dog's size, so the copy
    // lands in the scene itself.
    dog.copyTo(scene(cv::Rect(x, y, dog.cols, dog.rows)));
    placed.push_back({x, y, dog.cols, dog.rows});
  }
  if (!cv::imwrite(file.string(), scene)) return {};
  return placed;
}

}  // namespace TwoDogBeach

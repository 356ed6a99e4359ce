#include "ImagePickerController.h"

#include <algorithm>

std::vector<std::string> ImagePickerController::nameFilters() const {
  if (std::find(mediaTypes.begin(), mediaTypes.end(), kUTTypeImage) == mediaTypes.end()) return {};
  std::vector<std::string> patterns;
  for (const char* extension : {"jpg", "jpeg", "png", "heic", "heif", "webp", "bmp", "tif", "tiff"}) {
    patterns.push_back(std::string("*.") + extension);
    std::string upper;
    for (const char* c = extension; *c; ++c) upper.push_back(static_cast<char>(*c - 'a' + 'A'));
    patterns.push_back("*." + upper);
  }
  return patterns;
}

void ImagePickerController::finishPicking(const std::filesystem::path& file) {
  auto keepAlive = shared_from_this();
  ImagePickerInfo info;
  info[ImagePickerInfoKey::imageURL] = file;
  if (auto image = StillImage::contentsOfFile(file)) info[ImagePickerInfoKey::originalImage] = *image;
  if (auto listener = delegate.lock()) listener->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
}

void ImagePickerController::cancel() {
  auto keepAlive = shared_from_this();
  if (auto listener = delegate.lock()) listener->imagePickerControllerDidCancel(*this);
}

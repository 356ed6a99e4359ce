/*
 * Narrows a general file chooser to one that hands over decoded images. viewDidLoad derives the
 * offered filters from mediaTypes. A chosen file goes through fileChosen, which decodes it and
 * either refuses it with a reason or passes its path and image to the delegate. Picking and
 * cancelling both report whether a delegate was there to hear them.
 */
#include "ImagePickerController.h"

#include <algorithm>

#include "Localized.h"

ImagePickerController::ImagePickerController()
    : FileChooserViewController(kClassName, FileChooserMode::open) {
  prompt = localized("ImagePickerController", "Choose a Photo");
}

FileTypeFilter ImagePickerController::photosFilter() {
  return {localized("ImagePickerController", "Photos"),
          {"jpg", "jpeg", "png", "heic", "heif", "webp", "bmp", "tif", "tiff"}};
}

std::vector<std::string> ImagePickerController::nameFilters() const {
  if (std::find(mediaTypes.begin(), mediaTypes.end(), kUTTypeImage) == mediaTypes.end()) return {};
  return photosFilter().patterns();
}

void ImagePickerController::viewDidLoad() {
  // Pictures first; every file when the user asks, since a photo's name
  // need not say what it is.
  bool pictures = std::find(mediaTypes.begin(), mediaTypes.end(), kUTTypeImage) != mediaTypes.end();
  filters = pictures ? std::vector<FileTypeFilter>{photosFilter(), FileTypeFilter::allFiles()}
                     : std::vector<FileTypeFilter>{FileTypeFilter::allFiles()};
  // Runs after filters is set, so the base class starts with the final list.
  FileChooserViewController::viewDidLoad();
}

void ImagePickerController::fileChosen(const std::filesystem::path& file) {
  auto image = StillImage::contentsOfFile(file);
  if (!image) {
    refuse(file, localized("StillImage", StillImage::headline(image.error())));
    return;
  }
  ImagePickerInfo info;
  info[ImagePickerInfoKey::imageURL] = file;
  info[ImagePickerInfoKey::originalImage] = *image;
  // The callback borrows the local info by reference, so it must run before fileChosen returns.
  handOver(file, [this, &info] {
    auto listener = delegate.lock();
    if (listener) listener->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
    return listener != nullptr;
  });
}

bool ImagePickerController::tellCancelled() {
  auto listener = delegate.lock();
  if (listener) listener->imagePickerControllerDidCancel(*this);
  return listener != nullptr;
}

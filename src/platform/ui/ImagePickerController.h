#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "StillImage.h"
#include "ViewController.h"

class ImagePickerController;

// Where the picker's pictures come from, with the platform's raw values.
enum class ImagePickerSourceType { photoLibrary = 0, camera = 1, savedPhotosAlbum = 2 };

// The uniform type of still images.
inline constexpr const char* kUTTypeImage = "public.image";

// Keys of the information a finished pick carries.
namespace ImagePickerInfoKey {
inline constexpr const char* originalImage = "UIImagePickerControllerOriginalImage";
inline constexpr const char* imageURL = "UIImagePickerControllerImageURL";
}  // namespace ImagePickerInfoKey

using ImagePickerInfoValue = std::variant<std::monostate, StillImage, std::filesystem::path>;
using ImagePickerInfo = std::map<std::string, ImagePickerInfoValue>;

// Hears how a pick ended. Held weakly by the picker; main queue.
class ImagePickerControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  virtual void imagePickerControllerDidCancel(ImagePickerController& picker) = 0;
  virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                  const ImagePickerInfo& info) = 0;
};

// The photo picker: presented modally, drawn as the desktop's file dialog
// over the pictures folder. It never closes itself; its delegate dismisses
// it. Main queue.
class ImagePickerController : public ViewController {
 public:
  static constexpr const char* kClassName = "ImagePickerController";

  ImagePickerController() : ViewController(kClassName) {}

  ImagePickerSourceType sourceType = ImagePickerSourceType::photoLibrary;
  std::vector<std::string> mediaTypes{kUTTypeImage};
  std::weak_ptr<ImagePickerControllerDelegate> delegate;

  // The file name patterns the dialog offers for mediaTypes ("*.jpg", ...,
  // "*.heic"); empty when no media type is a picture.
  std::vector<std::string> nameFilters() const;

  // The user chose `file` (the renderer or a test). The file is read here:
  // the information holds its location, and the picture when it could be
  // decoded.
  void finishPicking(const std::filesystem::path& file);
  // The user closed the dialog without a choice.
  void cancel();
};

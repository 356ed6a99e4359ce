#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "FileChooserViewController.h"
#include "Result.h"
#include "StillImage.h"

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

// The photo picker: a file chooser over the photos on this computer
// (presented modally). A chosen file is read here; only a picture reaches
// the delegate, with its location and the decoded image, and only once. A
// file that is no readable picture keeps the picker open with the reason
// beside the list. The delegate dismisses the picker (without one, it
// closes itself); it never opens again by itself. Main queue.
class ImagePickerController : public FileChooserViewController {
 public:
  static constexpr const char* kClassName = "ImagePickerController";

  ImagePickerController();

  ImagePickerSourceType sourceType = ImagePickerSourceType::photoLibrary;
  std::vector<std::string> mediaTypes{kUTTypeImage};
  std::weak_ptr<ImagePickerControllerDelegate> delegate;

  // The picture files: JPEG, PNG, HEIC/HEIF, WebP, BMP, TIFF.
  static FileTypeFilter photosFilter();
  // The file name patterns offered for mediaTypes ("*.jpg", ..., "*.heic");
  // empty when no media type is a picture.
  std::vector<std::string> nameFilters() const;

  // The user chose `file` (the renderer or a test).
  void finishPicking(const std::filesystem::path& file) { fileChosen(file); }

  void viewDidLoad() override;

 protected:
  void fileChosen(const std::filesystem::path& file) override;
  bool tellCancelled() override;
};

#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Controls.h"
#include "ViewController.h"

// One item of the gallery: a picture produced when the gallery needs it.
struct GalleryItem {
  using ImageCompletion = std::function<void(std::optional<Image> image)>;
  // Hands the picture to the completion (at once or later, on the main
  // queue); a source that has nothing to give does not call it.
  using FetchImage = std::function<void(ImageCompletion completion)>;

  static GalleryItem image(FetchImage fetchImage) { return {std::move(fetchImage)}; }
  FetchImage fetchImage;
};

// Where the gallery's items come from. Held weakly by the gallery.
class GalleryItemsDataSource {
 public:
  virtual ~GalleryItemsDataSource() = default;
  virtual int itemCount() = 0;
  virtual GalleryItem provideGalleryItem(int index) = 0;
};

enum class GalleryCloseButtonMode { none, builtIn };

// The gallery's own settings.
struct GalleryConfiguration {
  GalleryCloseButtonMode closeButtonMode = GalleryCloseButtonMode::builtIn;
  double maximumZoomScale = 4.0;  // how far the user may zoom in
};

// A picture that can be zoomed and panned; the layout keeps the zoom within
// 1 and maximumZoomScale.
class ZoomingImageView : public ImageView {
 public:
  ZoomingImageView() { setProperty("maximumZoomScale", 4.0); }
  double maximumZoomScale() const;
  void setMaximumZoomScale(double scale) { setProperty("maximumZoomScale", scale); }
};

// A full-screen viewer of pictures with zoom and pan, starting at one item.
// It asks its data source for the item when it loads and for the item's
// picture then. Presented modally over the whole window; its close control
// dismisses it. Main queue.
class GalleryViewController : public ViewController {
 public:
  static constexpr const char* kClassName = "GalleryViewController";

  GalleryViewController(int startIndex, std::weak_ptr<GalleryItemsDataSource> itemsDataSource,
                        GalleryConfiguration configuration = {});

  int currentIndex() const { return currentIndex_; }
  const GalleryConfiguration& configuration() const { return configuration_; }

  std::shared_ptr<ZoomingImageView> imageView;
  std::shared_ptr<Button> closeButton;
  std::shared_ptr<Label> counterLabel;

  void viewDidLoad() override;
  void close();
  // Esc closes, with or without a close button on screen.
  std::vector<KeyCommand> keyCommands() override;

 protected:
  void loadView() override;

 private:
  void showItem(int index);

  int currentIndex_;
  std::weak_ptr<GalleryItemsDataSource> itemsDataSource_;
  GalleryConfiguration configuration_;
};

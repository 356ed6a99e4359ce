/*
 * Builds a full-screen picture page in code and fills it with one item from a weakly held data
 * source. loadView() creates and registers the controls, then viewDidLoad() applies the
 * configuration to them and calls showItem(), which requests the picture. The picture may arrive
 * later, so its completion first checks that the page still exists and still shows the same index.
 */
#include "GalleryViewController.h"

#include "Localized.h"

// Falls back to 1.0, meaning no enlargement, when the property holds something other than a
// double.
double ZoomingImageView::maximumZoomScale() const {
  auto* value = std::get_if<double>(&property("maximumZoomScale"));
  return value ? *value : 1.0;
}

GalleryViewController::GalleryViewController(int startIndex, std::weak_ptr<GalleryItemsDataSource> itemsDataSource,
                                             GalleryConfiguration configuration)
    : ViewController(kClassName),
      currentIndex_(startIndex),
      itemsDataSource_(std::move(itemsDataSource)),
      configuration_(configuration) {
  setModalPresentationStyle(ModalPresentationStyle::fullScreen);
}

void GalleryViewController::loadView() {
  ViewController::loadView();
  imageView = std::make_shared<ZoomingImageView>();
  closeButton = std::make_shared<Button>();
  counterLabel = std::make_shared<Label>();
  connectOutlet("imageView", imageView);
  connectOutlet("closeButton", closeButton);
  connectOutlet("counterLabel", counterLabel);
  connectAction("close", &GalleryViewController::close, closeButton);
}

void GalleryViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->setBackgroundColor(Color::black());
  // A configured limit below 1 is raised, so 0.5 becomes 1.0 and the zoom range stays valid.
  imageView->setMaximumZoomScale(std::max(1.0, configuration_.maximumZoomScale));
  closeButton->setTitle(localized("GalleryViewController", "Close"));
  closeButton->setHidden(configuration_.closeButtonMode == GalleryCloseButtonMode::none);
  showItem(currentIndex_);
}

void GalleryViewController::showItem(int index) {
  auto source = itemsDataSource_.lock();
  if (!source) return;
  int count = source->itemCount();
  // An index outside the items leaves the page as it was, including currentIndex_.
  if (index < 0 || index >= count) return;
  // Set before the fetch, because a completion that runs at once compares its index with this.
  currentIndex_ = index;
  counterLabel->setText(count > 1 ? std::to_string(index + 1) + " / " + std::to_string(count) : "");
  GalleryItem item = source->provideGalleryItem(index);
  if (!item.fetchImage) return;
  std::weak_ptr<GalleryViewController> weak = std::static_pointer_cast<GalleryViewController>(shared_from_this());
  item.fetchImage([weak, index](std::optional<Image> image) {
    auto self = weak.lock();
    if (self && self->currentIndex_ == index) self->imageView->setImage(std::move(image));
  });
}

void GalleryViewController::close() { dismiss(true); }

std::vector<KeyCommand> GalleryViewController::keyCommands() {
  // The handler holds the page weakly, so a stored key command does not keep it alive.
  return {{KeyInput::escape, kKeyModifierNone, localized("GalleryViewController", "Close"), [weak = weak_from_this()] {
             if (auto self = std::static_pointer_cast<GalleryViewController>(weak.lock())) self->close();
           }}};
}

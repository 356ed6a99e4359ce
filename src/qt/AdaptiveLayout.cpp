#include "AdaptiveLayout.h"

#include <algorithm>
#include <cmath>

AdaptiveLayout::AdaptiveLayout(QObject* parent) : QObject(parent) {}

void AdaptiveLayout::update(qreal& field, qreal value) {
  value = std::isfinite(value) ? std::max<qreal>(0, value) : 0;
  if (field == value) return;
  field = value;
  emit changed();
}

void AdaptiveLayout::setWidth(qreal width) { update(width_, width); }
void AdaptiveLayout::setHeight(qreal height) { update(height_, height); }
void AdaptiveLayout::setMediaAspect(qreal aspect) { update(mediaAspect_, aspect); }
void AdaptiveLayout::setMediaChrome(qreal chrome) { update(mediaChrome_, chrome); }

bool AdaptiveLayout::twoColumns() const {
  // Before the first layout pass a screen has no size yet: the phone column.
  if (width_ < 2 * kMinColumn || height_ <= 0) return false;
  return height_ <= width_ * kMaxTwoColumnTallness;
}

qreal AdaptiveLayout::mediaWidth() const {
  if (!twoColumns()) return 0;
  qreal wanted = std::floor(width_ / 2);
  if (mediaAspect_ > 0) {
    // A picture takes what the details leave beyond a readable column, but
    // no more than the height lets it show whole: a short, wide window gives
    // the rest to the details.
    wanted = std::max(wanted, width_ - kMaxColumn);
    wanted = std::min(wanted, std::floor((height_ - mediaChrome_) / mediaAspect_));
  }
  return std::clamp(wanted, kMinColumn, width_ - kMinColumn);
}

qreal AdaptiveLayout::detailWidth() const { return twoColumns() ? width_ - mediaWidth() : width_; }

qreal AdaptiveLayout::columnWidth() const { return std::min(width_, kMaxColumn); }

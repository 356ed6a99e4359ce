/*
 * Holds a row's state as view properties, its labels and accessory view as named outlets, and its
 * layout requests as two flags. A row from an interface resource is constructed first and then
 * loaded, which connects its views before awakeFromNib() runs. Layout requests are merged into one
 * block on the main queue, and a direct layoutIfNeeded() can serve them sooner.
 */
#include "TableViewCell.h"

#include "DispatchQueue.h"

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(kClassName, style, std::move(reuseIdentifier)) {
  // The plain row's layout shows both labels.
  textLabel();
  detailTextLabel();
}

// connections_ is built from the className_ member, as the parameter has been moved from by then;
// className_ must therefore stay declared before connections_.
TableViewCell::TableViewCell(std::string className, TableViewCellStyle style, std::string reuseIdentifier)
    : className_(std::move(className)),
      reuseIdentifier_(std::move(reuseIdentifier)),
      style_(style),
      connections_(className_) {
  setProperty("reuseIdentifier", reuseIdentifier_);
}

std::shared_ptr<Label> TableViewCell::textLabel() {
  auto label = connections_.findOutlet("textLabel");
  if (!label) {
    label = std::make_shared<Label>();
    connections_.connectOutlet("textLabel", label);
  }
  // The cast is unchecked, so a subclass that connects its own view under this name must use a
  // Label.
  return std::static_pointer_cast<Label>(label);
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
  auto label = connections_.findOutlet("detailTextLabel");
  if (!label) {
    label = std::make_shared<Label>();
    connections_.connectOutlet("detailTextLabel", label);
  }
  return std::static_pointer_cast<Label>(label);
}

TableViewCellAccessoryType TableViewCell::accessoryType() const {
  std::string type = stringProperty("accessoryType");
  if (type == "disclosureIndicator") return TableViewCellAccessoryType::disclosureIndicator;
  if (type == "checkmark") return TableViewCellAccessoryType::checkmark;
  // An unset or unknown name reads as no accessory.
  return TableViewCellAccessoryType::none;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
  const char* name = type == TableViewCellAccessoryType::disclosureIndicator ? "disclosureIndicator"
                     : type == TableViewCellAccessoryType::checkmark         ? "checkmark"
                                                                             : "none";
  setProperty("accessoryType", std::string(name));
}

std::shared_ptr<View> TableViewCell::accessoryView() const { return connections_.findOutlet("accessoryView"); }

// The layout finds it as the outlet "accessoryView"; without one, it draws
// the accessory type.
void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
  // Read before the move below, which leaves `view` null.
  bool has = view != nullptr;
  if (has) {
    connections_.connectOutlet("accessoryView", std::move(view));
  } else {
    connections_.disconnectOutlet("accessoryView");
  }
  setProperty("hasAccessoryView", has);
}

TableViewCellSelectionStyle TableViewCell::selectionStyle() const {
  return stringProperty("selectionStyle") == "none" ? TableViewCellSelectionStyle::none
                                                    : TableViewCellSelectionStyle::defaultStyle;
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
  setProperty("selectionStyle", std::string(style == TableViewCellSelectionStyle::none ? "none" : "default"));
}

void TableViewCell::setSelected(bool selected, bool animated) {
  // Written first, so that anything reacting to "selected" already finds the matching animation
  // flag.
  setProperty("selectionAnimated", animated);
  setProperty("selected", selected);
}

void TableViewCell::sendAction(const std::string& name) {
  // The action may make the table drop this row, for example by reloading; the row has to outlive
  // its own call.
  auto keepAlive = shared_from_this();
  connections_.sendAction(name);
}

void TableViewCell::loadFromNib() {
  if (loaded_) return;
  // Set before loading, so a nested call from loadView() or awakeFromNib() returns at once.
  // Loading is separate from construction because the virtual calls must reach the subclass and
  // connecting a member function needs shared_from_this().
  loaded_ = true;
  loadView();
  awakeFromNib();
}

void TableViewCell::setNeedsLayout() {
  needsLayout_ = true;
  // The block stays queued even if layoutIfNeeded() runs first. A further request before the
  // block's turn reuses it, which gives two passes from one block.
  if (layoutQueued_) return;
  layoutQueued_ = true;
  DispatchQueue::main()->async([weak = weak_from_this()] {
    auto self = std::static_pointer_cast<TableViewCell>(weak.lock());
    if (!self) return;
    // Cleared first, so that a request made inside layoutSubviews() queues a new turn.
    self->layoutQueued_ = false;
    self->layoutIfNeeded();
  });
}

void TableViewCell::layoutIfNeeded() {
  if (!needsLayout_) return;
  // Cleared before the pass for the same reason: a request made during it must stay pending.
  needsLayout_ = false;
  ++layoutPasses_;
  layoutSubviews();
}

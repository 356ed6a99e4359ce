#include "TableViewCell.h"

#include "Console.h"
#include "DispatchQueue.h"

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(kClassName, style, std::move(reuseIdentifier)) {
  // The plain row's layout shows both labels.
  textLabel();
  detailTextLabel();
}

TableViewCell::TableViewCell(std::string className, TableViewCellStyle style, std::string reuseIdentifier)
    : className_(std::move(className)), reuseIdentifier_(std::move(reuseIdentifier)), style_(style) {
  setProperty("reuseIdentifier", reuseIdentifier_);
}

std::shared_ptr<Label> TableViewCell::textLabel() {
  auto it = outlets_.find("textLabel");
  if (it == outlets_.end()) it = outlets_.emplace("textLabel", std::make_shared<Label>()).first;
  return std::static_pointer_cast<Label>(it->second);
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
  auto it = outlets_.find("detailTextLabel");
  if (it == outlets_.end()) it = outlets_.emplace("detailTextLabel", std::make_shared<Label>()).first;
  return std::static_pointer_cast<Label>(it->second);
}

TableViewCellAccessoryType TableViewCell::accessoryType() const {
  std::string type = stringProperty("accessoryType");
  if (type == "disclosureIndicator") return TableViewCellAccessoryType::disclosureIndicator;
  if (type == "checkmark") return TableViewCellAccessoryType::checkmark;
  return TableViewCellAccessoryType::none;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
  const char* name = type == TableViewCellAccessoryType::disclosureIndicator ? "disclosureIndicator"
                     : type == TableViewCellAccessoryType::checkmark         ? "checkmark"
                                                                             : "none";
  setProperty("accessoryType", std::string(name));
}

std::shared_ptr<View> TableViewCell::accessoryView() const {
  auto it = outlets_.find("accessoryView");
  return it == outlets_.end() ? nullptr : it->second;
}

// The layout finds it as the outlet "accessoryView"; without one, it draws
// the accessory type.
void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
  if (view) {
    outlets_["accessoryView"] = std::move(view);
  } else {
    outlets_.erase("accessoryView");
  }
  setProperty("hasAccessoryView", outlets_.count("accessoryView") > 0);
}

TableViewCellSelectionStyle TableViewCell::selectionStyle() const {
  return stringProperty("selectionStyle") == "none" ? TableViewCellSelectionStyle::none
                                                    : TableViewCellSelectionStyle::defaultStyle;
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
  setProperty("selectionStyle", std::string(style == TableViewCellSelectionStyle::none ? "none" : "default"));
}

void TableViewCell::setSelected(bool selected, bool animated) {
  setProperty("selectionAnimated", animated);
  setProperty("selected", selected);
}

std::shared_ptr<View> TableViewCell::outlet(const std::string& name) const {
  auto it = outlets_.find(name);
  if (it == outlets_.end()) Console::fatal(className_ + " has no outlet \"" + name + "\"");
  return it->second;
}

void TableViewCell::sendAction(const std::string& name) {
  auto it = actions_.find(name);
  if (it == actions_.end()) Console::fatal(className_ + " has no action \"" + name + "\"");
  auto keepAlive = shared_from_this();
  auto action = it->second;
  action();
}

void TableViewCell::loadFromNib() {
  if (loaded_) return;
  loaded_ = true;
  loadView();
  awakeFromNib();
}

void TableViewCell::setNeedsLayout() {
  needsLayout_ = true;
  if (layoutQueued_) return;
  layoutQueued_ = true;
  DispatchQueue::main()->async([weak = weak_from_this()] {
    auto self = std::static_pointer_cast<TableViewCell>(weak.lock());
    if (!self) return;
    self->layoutQueued_ = false;
    self->layoutIfNeeded();
  });
}

void TableViewCell::layoutIfNeeded() {
  if (!needsLayout_) return;
  needsLayout_ = false;
  ++layoutPasses_;
  layoutSubviews();
}

void TableViewCell::connectOutlet(const std::string& name, std::shared_ptr<View> view) {
  outlets_[name] = std::move(view);
}

void TableViewCell::connectAction(const std::string& name, std::function<void()> action) {
  actions_[name] = std::move(action);
}

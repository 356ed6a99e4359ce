#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Connections.h"
#include "Controls.h"
#include "View.h"

enum class TableViewCellStyle { defaultStyle, value1, value2, subtitle };
enum class TableViewCellAccessoryType { none, disclosureIndicator, checkmark };
enum class TableViewCellSelectionStyle { none, defaultStyle };

// One row of a table. Main queue; owned by its table (and, while it hands
// it out, by the table's data source).
//
// A row made by its interface resource (a TableViewCellNib) has its views
// created and connected by loadView(), like a screen's outlets; the layout
// resources/qml/<className()>.qml lays them out and refers to them by name.
// A row made in code starts with no outlets. The plain row ("UITableViewCell")
// shows its textLabel and detailTextLabel with an accessory.
class TableViewCell : public View {
 public:
  static constexpr const char* kClassName = "UITableViewCell";

  // A row made in code.
  TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);

  std::string kind() const override { return "TableViewCell"; }
  // The row's class: the name of its layout.
  const std::string& className() const { return className_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  TableViewCellStyle style() const { return style_; }

  // The plain row's labels, made on first use.
  std::shared_ptr<Label> textLabel();
  std::shared_ptr<Label> detailTextLabel();
  TableViewCellAccessoryType accessoryType() const;
  void setAccessoryType(TableViewCellAccessoryType type);
  // A view shown where the accessory goes (a switch, say), in its place.
  std::shared_ptr<View> accessoryView() const;
  void setAccessoryView(std::shared_ptr<View> view);
  TableViewCellSelectionStyle selectionStyle() const;
  void setSelectionStyle(TableViewCellSelectionStyle style);

  bool isSelected() const { return boolProperty("selected"); }
  void setSelected(bool selected, bool animated);

  // Outlets and actions, as connected by loadView().
  std::shared_ptr<View> outlet(const std::string& name) const { return connections_.outlet(name); }
  const std::map<std::string, std::shared_ptr<View>>& outlets() const { return connections_.outlets(); }
  bool hasAction(const std::string& name) const { return connections_.hasAction(name); }
  // Runs the named action (the layout's control). Unknown names stop the
  // program: the layout and the row disagree.
  void sendAction(const std::string& name);

  // Called once by the interface resource that made the row: creates and
  // connects its views, then awakeFromNib().
  void loadFromNib();

  // The table hands the row out again for another index path.
  virtual void prepareForReuse() {}

  // Layout: setNeedsLayout() asks for a pass on the next turn of the main
  // queue; layoutIfNeeded() runs a pending pass now. Each pass calls
  // layoutSubviews() once.
  void setNeedsLayout();
  void layoutIfNeeded();
  bool needsLayout() const { return needsLayout_; }
  int layoutPassCount() const { return layoutPasses_; }

 protected:
  // For subclasses: the class name names the layout.
  TableViewCell(std::string className, TableViewCellStyle style, std::string reuseIdentifier);

  // The row's interface resource: creates the views and connects them.
  virtual void loadView() {}
  virtual void awakeFromNib() {}
  virtual void layoutSubviews() {}

  void connectOutlet(const std::string& name, std::shared_ptr<View> view) {
    connections_.connectOutlet(name, std::move(view));
  }
  void connectAction(const std::string& name, std::function<void()> action) {
    connections_.connectAction(name, std::move(action));
  }
  // Connects `name` to a member function, holding the row weakly. With a
  // `sender`, the button's taps send it too.
  template <typename T>
  void connectAction(const std::string& name, void (T::*method)(), const std::shared_ptr<Button>& sender = nullptr) {
    connections_.connectAction(name, std::static_pointer_cast<T>(shared_from_this()), method, sender);
  }

 private:
  std::string className_;
  std::string reuseIdentifier_;
  TableViewCellStyle style_;
  Connections connections_;
  bool loaded_ = false;
  bool needsLayout_ = false;
  bool layoutQueued_ = false;
  int layoutPasses_ = 0;
};

// An interface resource for rows: makes rows of one class with their views
// connected. Register one with a table under a reuse identifier.
struct TableViewCellNib {
  std::string name;
  std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)> instantiate;

  // The resource named after `Cell` (its kClassName).
  template <typename Cell>
  static TableViewCellNib of() {
    return {Cell::kClassName, [](const std::string& reuseIdentifier) -> std::shared_ptr<TableViewCell> {
              auto cell = std::make_shared<Cell>(TableViewCellStyle::defaultStyle, reuseIdentifier);
              cell->loadFromNib();
              return cell;
            }};
  }
};

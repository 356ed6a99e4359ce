#pragma once

#include <string>

#include "TableViewCell.h"

// A settings row: a drawn icon, a title, an optional explanation and an
// accessory (a disclosure mark, or a control as the accessory view).
class SettingsTableViewCell : public TableViewCell {
 public:
  static constexpr const char* kClassName = "SettingsTableViewCell";

  // `iconName` names one of the layout's drawn icons.
  SettingsTableViewCell(std::string iconName, std::string title, std::string detail);

  std::string iconName() const { return stringProperty("iconName"); }
};

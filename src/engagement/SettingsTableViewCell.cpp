#include "SettingsTableViewCell.h"

// Static rows are never reused, so they carry no reuse identifier.
SettingsTableViewCell::SettingsTableViewCell(std::string iconName, std::string title, std::string detail)
    : TableViewCell(kClassName, TableViewCellStyle::subtitle, "") {
  setProperty("iconName", std::move(iconName));
  textLabel()->setText(std::move(title));
  detailTextLabel()->setText(std::move(detail));
}

#pragma once

// Told when the user asks for a new version of the shown profile. Held
// weakly by the row.
class AIResultTableViewCellDelegate {
 public:
  virtual ~AIResultTableViewCellDelegate() = default;
  virtual void didTapGenerateAgain() = 0;
};

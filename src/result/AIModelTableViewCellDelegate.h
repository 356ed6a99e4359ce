#pragma once

// Told when the user taps the profile offer. Held weakly by the row.
class AIModelTableViewCellDelegate {
 public:
  virtual ~AIModelTableViewCellDelegate() = default;
  virtual void didTapGenerateInsights() = 0;
};

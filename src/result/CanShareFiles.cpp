#include "CanShareFiles.h"

#include "Console.h"

void CanShareFiles::shareFiles(const std::vector<std::filesystem::path>& files,
                               ActivityViewController::CompletionWithItemsHandler completion) {
  auto* presenter = dynamic_cast<ViewController*>(this);
  if (!presenter) Console::fatal("CanShareFiles is adopted by screens only");
  auto sheet = std::make_shared<ActivityViewController>(files);
  // A desktop sheet is no popover, so there is no anchor to set.
  sheet->excludedActivityTypes = {ActivityTypes::assignToContact};
  sheet->completionWithItemsHandler = std::move(completion);
  presenter->present(sheet, true);
}

#pragma once

#include "DispatchQueue.h"

class QObject;

// The main queue of the app: tasks run on the Qt GUI thread from its event
// loop. Callable from any thread.
class QtMainQueue final : public DispatchQueue {
 public:
  explicit QtMainQueue(QObject* context);
  void async(Task task) override;
  void asyncAfter(double seconds, Task task) override;

 private:
  QObject* context_;
};

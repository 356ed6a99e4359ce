#include "QtMainQueue.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <cmath>

QtMainQueue::QtMainQueue(QObject* context) : DispatchQueue("com.apple.main-thread"), context_(context) {}

void QtMainQueue::async(Task task) {
  QMetaObject::invokeMethod(context_, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}

void QtMainQueue::asyncAfter(double seconds, Task task) {
  int milliseconds = static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000));
  // Timers belong to the thread that starts them: start this one on the GUI thread.
  QMetaObject::invokeMethod(
      context_,
      [context = context_, milliseconds, task = std::move(task)] {
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, context, task);
      },
      Qt::QueuedConnection);
}

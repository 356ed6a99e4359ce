#pragma once

#include <functional>
#include <memory>

#include "AlertController.h"
#include "Result.h"

// The question before the whole history goes: "Clear History?" with Cancel
// and a destructive "Clear". Choosing "Clear" empties the store and calls
// `done` with the outcome; Cancel calls nothing. The settings screen and the
// history screen both ask it. Main queue.
std::shared_ptr<AlertController> makeClearHistoryAlert(std::function<void(const Status& outcome)> done);

// Tells the user that clearing failed and why.
std::shared_ptr<AlertController> makeClearHistoryFailedAlert(const Error& error);

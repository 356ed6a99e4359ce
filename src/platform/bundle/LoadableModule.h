#pragma once

#include <string>

#include "Result.h"

// A part of the program kept in a shared module of its own
// (libexec/woofsy/NAME.so) because what it links is large and most runs
// never need it: video decoding, the OpenCV DNN engine. Loaded on first
// use and kept for the rest of the process, so what it made may live on.
//
// Any thread; a module is loaded once however many ask at once.
namespace LoadableModule {

// The address of `symbol` in module `name` (the file name, "woofsy-video.so").
// The module is looked for beside the program, in ../libexec/woofsy (the
// app, the tests) and in the build tree. `cannotOpen` names the module and
// why, when it is missing or lacks the symbol.
Result<void*> symbol(const std::string& name, const char* symbol);

}  // namespace LoadableModule

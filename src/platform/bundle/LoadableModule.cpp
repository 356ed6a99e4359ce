#include "LoadableModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> folders() {
  std::vector<fs::path> found;
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    found.push_back(exe.parent_path());
    found.push_back(exe.parent_path().parent_path() / "libexec" / "woofsy");
  }
  found.push_back(WOOFSY_BUILD_MODULES_DIR);
  return found;
}

struct Loaded {
  void* handle = nullptr;
  std::string why;
};

Loaded load(const std::string& name) {
  std::string why;
  for (const auto& folder : folders()) {
    const fs::path file = folder / name;
    std::error_code error;
    if (!fs::is_regular_file(file, error)) continue;
    // Never closed: objects it made may outlive whoever asked for them.
    if (void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) return {handle, ""};
    const char* message = ::dlerror();
    return {nullptr, "the module " + name + " cannot be loaded: " + (message ? message : "unknown error")};
  }
  return {nullptr, "the module " + name + " is not installed (looked beside the program and in libexec/woofsy)"};
}

}  // namespace

Result<void*> LoadableModule::symbol(const std::string& name, const char* symbol) {
  // Never destroyed: a thread still at work as the process exits (a word
  // being spoken) may ask for a symbol after the program's statics are gone.
  static auto* mutex = new std::mutex;
  static auto* modules = new std::map<std::string, Loaded>;
  std::lock_guard lock(*mutex);
  auto it = modules->find(name);
  if (it == modules->end()) it = modules->emplace(name, load(name)).first;
  if (!it->second.handle) return Error{Error::Kind::cannotOpen, it->second.why};
  void* address = ::dlsym(it->second.handle, symbol);
  if (!address) return Error{Error::Kind::cannotOpen, "the module " + name + " lacks " + symbol};
  return address;
}

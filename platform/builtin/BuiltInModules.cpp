#include "platform/builtin/BuiltInModules.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

namespace {

struct Module {
  std::u16string name;  // folded
  const BuiltInExport* exports;
  size_t count;
};

std::mutex gLock;
std::vector<Module>& Modules() {
  static auto* modules = new std::vector<Module>;
  return *modules;
}

std::u16string Folded(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& c : folded)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return folded;
}

}  // namespace

void RegisterBuiltInModule(std::u16string_view logicalName, const BuiltInExport* exports, size_t count) noexcept {
  std::lock_guard lock(gLock);
  Modules().push_back({Folded(logicalName), exports, count});
}

void* FindBuiltInModule(std::u16string_view logicalName) noexcept {
  std::u16string name = Folded(logicalName);
  std::lock_guard lock(gLock);
  for (Module& m : Modules())
    if (m.name == name) return &m;
  return nullptr;
}

bool IsBuiltInModule(void* module) noexcept {
  std::lock_guard lock(gLock);
  for (Module& m : Modules())
    if (&m == module) return true;
  return false;
}

void* BuiltInModuleExport(void* module, const char* name) noexcept {
  if (!IsBuiltInModule(module) || !name) return nullptr;
  const auto* m = static_cast<const Module*>(module);
  auto ordinal = reinterpret_cast<uintptr_t>(name);
  for (size_t i = 0; i < m->count; ++i) {
    const BuiltInExport& e = m->exports[i];
    if (ordinal < 0x10000 ? e.ordinal == ordinal : (e.name && std::strcmp(e.name, name) == 0)) return e.address;
  }
  return nullptr;
}

}  // namespace platform

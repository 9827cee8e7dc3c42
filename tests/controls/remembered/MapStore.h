#pragma once
// The machine's persistence store as the control suites stand it in: values
// in a map, by key and name.
#include <map>
#include <string>
#include <vector>

#include "controls/objectmodel/savedstate/SavedState.h"

class CMapStore final : public IPersistenceStore {
 public:
  void Release() noexcept override {}
  void Write(const char16_t* key, const char16_t* name, const char16_t* text, uintptr_t, uint32_t) noexcept override {
    values[std::u16string(key) + u"|" + name] = text;
  }
  uint32_t nRead(const char16_t* key, const char16_t* name, const char16_t** out, const char16_t*, uintptr_t,
                 void* context) noexcept override {
    readContexts.push_back(context);
    auto at = values.find(std::u16string(key) + u"|" + name);
    if (at == values.end()) return 0;
    *out = at->second.c_str();
    return 1;
  }
  void Free(const char16_t*) noexcept override {}
  std::map<std::u16string, std::u16string> values;
  std::vector<void*> readContexts;  // the code context of each read
};

#pragma once
// Names a test's call table gives by address: each is copied once into
// one store, which the block gives as its second text range, so that the
// names are texts of the running code.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "vm/code/codemodules/TextRanges.h"

namespace codenames {

struct SStore {
  std::array<char16_t, 4096> units{};
  size_t nUsed = 0;
};
inline SStore& Store() {
  static SStore store;
  return store;
}

// The address of the name's copy in the store; 0 for no name.
inline uint32_t nAddress(const char16_t* pszName) {
  if (!pszName) return 0;
  const std::u16string_view name(pszName);
  SStore& store = Store();
  size_t i = 0;
  for (; i < store.nUsed; i += std::u16string_view(&store.units[i]).size() + 1)
    if (name == &store.units[i]) return uint32_t(reinterpret_cast<uintptr_t>(&store.units[i]));
  if (i + name.size() + 1 > store.units.size()) {
    ADD_FAILURE() << "the store of names is full";
    return 0;
  }
  name.copy(&store.units[i], name.size());
  store.nUsed = i + name.size() + 1;
  return uint32_t(reinterpret_cast<uintptr_t>(&store.units[i]));
}

// The names stored so far, as a text range.
inline STextRange Range() {
  return {reinterpret_cast<const uint8_t*>(Store().units.data()), uint32_t(Store().nUsed * 2)};
}

}  // namespace codenames

#pragma once
// The words an operation of the context's table takes and gives: the
// context itself, texts passed by address, and answers written through an
// out word.
#include <cstdint>
#include <string>

#include "database/context/DatabaseContext.h"

namespace operationwords {

using Words = uintptr_t;

inline CDatabaseContext& Context(IDatabaseContextFace* self) noexcept { return *static_cast<CDatabaseContext*>(self); }

// The text at the word's address; none for a null word.
inline std::u16string Text(Words word) {
  const auto* text = reinterpret_cast<const char16_t*>(word);
  return text ? std::u16string(text) : std::u16string();
}

inline void PutHandle(Words out, int32_t handle) noexcept {
  if (auto* word = reinterpret_cast<int32_t*>(out)) *word = handle;
}

// A 64-bit answer in two words, low first.
inline void PutTwoWords(Words out, int64_t value) noexcept {
  if (auto* words = reinterpret_cast<uint32_t*>(out)) {
    words[0] = uint32_t(uint64_t(value));
    words[1] = uint32_t(uint64_t(value) >> 32);
  }
}

// A record number handed as two words, low first.
inline int64_t RecordNumber(Words low, Words high) noexcept {
  return int64_t((uint64_t(uint32_t(high)) << 32) | uint32_t(low));
}

// An item by its name, or by its number (from 1) given as a small word.
inline std::u16string ItemText(Words word) {
  if (word != 0 && word < 0x10000) {
    const std::string digits = std::to_string(word);
    return std::u16string(digits.begin(), digits.end());
  }
  return Text(word);
}

}  // namespace operationwords

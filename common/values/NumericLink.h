#pragma once
#include <cstdint>

// The numeric objects of type 13 come from the virtual machine's numeric
// factory; each library's copy is bound to it when it is attached. Until then
// a numeric value holds no object and its operations answer 105.
constexpr uint32_t kNumericStoredSize = 18;

struct SNumericLink {
  // A new numeric: a copy of pSource, or the default numeric when null.
  void* (*pCreate)(const void* pSource) = nullptr;
  void (*Release)(void* pNumeric) = nullptr;
  // The 18-byte stored form.
  void (*Store)(const void* pNumeric, uint8_t* pOut) = nullptr;
  int (*nLoad)(void* pNumeric, const uint8_t* pBytes, uint32_t nCount) = nullptr;
  bool (*bIsNegative)(const void* pNumeric) = nullptr;
};

void BindNumerics(const SNumericLink& link) noexcept;
const SNumericLink& BoundNumerics() noexcept;

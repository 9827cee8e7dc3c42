#pragma once
#include <cstdint>

#include "common/strings/CRefString.h"

// A growable array of reference-counted strings; it owns one reference per
// element and grows by a fixed step.
class CRefStringArray {
 public:
  static constexpr uint32_t kGrowthStep = 10;
  // Option of bAdd: refuse a text equal to an element, ignoring case and
  // accents (a null element counts as the empty text).
  static constexpr uint32_t kAddUnique = 1;

  CRefStringArray() noexcept = default;
  CRefStringArray(const CRefStringArray&) = delete;
  CRefStringArray& operator=(const CRefStringArray&) = delete;
  ~CRefStringArray() { RemoveAll(); }

  // Appends a new string holding a copy of the zero-terminated text (null
  // is the empty text); false when the text is refused or memory runs out.
  bool bAdd(const char16_t* pText, uint32_t nOptions = 0) noexcept;
  // Releases every element and frees the slots.
  void RemoveAll() noexcept;

  uint32_t nCount() const noexcept { return m_nCount; }
  const CRefString& operator[](uint32_t i) const noexcept { return m_pItems[i]; }

 private:
  bool bContainsNoCase(const char16_t* pText, int32_t nLength) const noexcept;

  CRefString* m_pItems = nullptr;
  uint32_t m_nCapacity = 0;
  uint32_t m_nCount = 0;
};

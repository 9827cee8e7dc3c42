#pragma once
// CPresenceArray: the container of indexed values that parameters of codes
// 58 (texts), 64 (32-bit integers) and 82 (typed values) receive: elements
// with a presence mark each. Reaching an element grows the container to
// hold it, raises the count to index + 1 when it was smaller and marks the
// element present. A stack slot of one of those codes owns its container;
// duplicating the slot copies the container.
#include <cstdint>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"

struct CStackEntry;

enum : uint16_t {
  kSlotTexts = 58,
  kSlotIntegers = 64,
  kSlotTypedValues = 82,
};

class CPresenceArray final {
 public:
  // An empty container of the code (58, 64 or 82); null when no memory is left.
  static CPresenceArray* pNew(uint16_t nCode) noexcept;
  // A copy; null when no memory is left.
  CPresenceArray* pCopy() const noexcept;
  void Delete() noexcept { delete this; }

  uint16_t nCode() const noexcept { return m_nCode; }
  uint32_t nCount() const noexcept { return uint32_t(m_present.size()); }
  bool bPresent(uint32_t nIndex) const noexcept { return nIndex < m_present.size() && m_present[nIndex]; }
  // The element (a CRefString for 58, an int32_t for 64, a CTypedValue for
  // 82), reached as said above; null when no memory is left.
  void* pElementAt(uint32_t nIndex) noexcept;

 private:
  explicit CPresenceArray(uint16_t nCode) noexcept : m_nCode(nCode) {}
  ~CPresenceArray() = default;

  uint16_t m_nCode;
  std::vector<CRefString> m_texts;
  std::vector<int32_t> m_integers;
  std::vector<CTypedValue> m_values;
  std::vector<bool> m_present;
};

// Makes the slot (over what it held) own the container, under its code.
void SetPresenceArraySlot(CStackEntry* pSlot, CPresenceArray* pArray) noexcept;

#pragma once
// Storage of a value type handed out as a typed value, and the typed value
// that variant storage (code 31) holds.
#include <cstdint>
#include <cstring>

#include "common/values/CTypedValue.h"
#include "vm/types/valuetypes/ValueType.h"

// An aligned view of the typed value held in variant storage (which may lie
// at any address); it never destroys what it shows. A changed value goes
// back to the storage with StoreTo.
class CHeldTypedValue {
 public:
  explicit CHeldTypedValue(const void* pStorage) noexcept { std::memcpy(m_bytes, pStorage, sizeof m_bytes); }
  const CTypedValue& Value() const noexcept { return *reinterpret_cast<const CTypedValue*>(m_bytes); }
  CTypedValue* pEdit() noexcept { return reinterpret_cast<CTypedValue*>(m_bytes); }
  void StoreTo(void* pStorage) const noexcept { std::memcpy(pStorage, m_bytes, sizeof m_bytes); }

 private:
  alignas(CTypedValue) uint8_t m_bytes[sizeof(CTypedValue)];
};

// Sets the typed value from storage of the type: a variant's own typed value
// is copied, other codes are read (strings with a new reference; the
// data-source names 20 and 134 as wide and 8-bit strings). Answers 0, 100
// when memory runs out, 105 when the code has no typed-value form here.
int ConvertStorageToTypedValue(const void* pStorage, const CValueType& type, CTypedValue* pOut) noexcept;

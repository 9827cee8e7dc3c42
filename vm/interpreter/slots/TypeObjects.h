#pragma once
// Type objects: a value type held as a counted object, pushed by the code
// as a slot of its own kind (code 60) that shares and releases it.
#include <cstdint>

#include "common/errors/KVUnknown.h"
#include "vm/types/valuetypes/ValueType.h"

struct CStackEntry;

// The slot code of a type object.
constexpr uint16_t kSlotTypeObject = 60;

class CTypeObject final : public CKVUnknown {
 public:
  CTypeObject() noexcept = default;
  ~CTypeObject() override { m_type.Release(); }
  CValueType& Type() noexcept { return m_type; }
  const CValueType& Type() const noexcept { return m_type; }

 private:
  CValueType m_type;
};

// Puts the object into the slot, which takes over the caller's reference.
void SetTypeObject(CStackEntry* pSlot, CTypeObject* pObject) noexcept;
// The type object of a type-object slot, else null.
CTypeObject* pTypeObjectOf(const CStackEntry& slot) noexcept;

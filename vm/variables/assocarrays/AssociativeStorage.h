#pragma once
// Associative arrays held in storage (value type 62): the stored value is a
// pointer to an array (one reference), made from the value type's
// description when the storage is initialised. The description object of a
// type-62 value type is a CAssociativeDescription around the array that
// compiled code declared.
#include <cstdint>

#include "vm/types/valuetypes/ValueType.h"

class CAssociativeArray;

class CAssociativeDescription final : public IValueTypeDescription {
 public:
  // Takes one reference of the declared array (a description, not cloned);
  // none until one is read (bRead).
  explicit CAssociativeDescription(CAssociativeArray* pDeclared) noexcept;
  ~CAssociativeDescription() override;

  CAssociativeArray* pDeclared() const noexcept { return m_pDeclared; }

  uint32_t nStorageSize() noexcept override { return sizeof(void*); }
  uint32_t nStorageSizeForModel(uint32_t, bool) noexcept override { return 4; }
  // The declared array's stream form (CAssociativeArray::WriteDescription);
  // reading replaces the declared array by the one read.
  bool Write(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept override;
  bool bRead(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept override;
  bool bNeedsSizedForm(uint16_t) noexcept override { return false; }
  bool WriteSized(uint16_t, CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return false; }
  bool bReadSized(uint16_t, CBinaryStream&, uint32_t, IValueTypeContext*, uint32_t) noexcept override {
    return false;
  }
  bool bEqual(IValueTypeDescription* pOther) noexcept override;
  const CValueType* pElementType() noexcept override;

 private:
  CAssociativeArray* m_pDeclared;
};

// A new, empty description (one reference) that reads the declared array
// from a stream: what a type context hands the reader of value types of code
// 62. Null without memory.
IValueTypeDescription* NewTypeDescriptionHolder() noexcept;

// The value type of an associative array declared with that description
// (the value type holds a new CAssociativeDescription); false without memory.
bool bMakeAssociativeType(CAssociativeArray* pDeclared, CValueType* pType) noexcept;
// The array held in a type-62 storage slot (no reference taken), or null.
CAssociativeArray* pStoredAssociativeArray(const void* pStorage) noexcept;

/*
 * Answers the whole IValueTypeContext interface with fixed values: null for pointers, false for
 * success flags and 0 for numbers. It holds no state and leaves the streams it is given unread, so
 * a caller's cursor stays where it was.
 */
#pragma once
// A type context that knows nothing: every lookup answers none, every read
// and write fails. Tests derive from it and answer only what they need.
#include "vm/types/valuetypes/ValueType.h"

namespace testtypes {

// A derived context overrides the lookups its test relies on, and those overrides have to be
// noexcept too. Whatever is left out makes the operation that needs it fail, and so reveals an
// unexpected dependency.
class CEmptyTypeContext : public IValueTypeContext {
 public:
  IValueTypeDescription* pCreateStructureDescription(bool) noexcept override { return nullptr; }
  IValueTypeDescription* pFindClass(const char16_t*) noexcept override { return nullptr; }
  IValueTypeDescription* pCreateObjectDescription(CBinaryStream&, uint32_t) noexcept override { return nullptr; }
  CKVUnknown* pFindNamedObject(const char16_t*) noexcept override { return nullptr; }
  // False refuses the code.
  bool bAcceptUnknownCode(uint16_t, const char16_t*) noexcept override { return false; }
  IValueTypeDescription* pReadSizedObjectDescription(uint16_t, CBinaryStream&, uint32_t, uint32_t) noexcept override {
    return nullptr;
  }
  IValueTypeDescription* pCreateObjectDescriptionFromStream(uint16_t, CBinaryStream&, uint32_t) noexcept override {
    return nullptr;
  }
  IValueTypeDescription* pCreateArrayDescription() noexcept override { return nullptr; }
  const CValueType* pFindValueType(const char16_t*) noexcept override { return nullptr; }
  const char16_t* pszClassName(IValueTypeDescription*) noexcept override { return nullptr; }
  int32_t nStringMode() noexcept override { return 0; }
  // Identifiers do not round-trip here: each object gets 0, and 0 finds nothing.
  uint32_t nObjectId(void*) noexcept override { return 0; }
  void* pObjectFromId(uint32_t) noexcept override { return nullptr; }
  bool WriteObject(void*, CBinaryStream&) noexcept override { return false; }
  void* pReadObject(CBinaryStream&) noexcept override { return nullptr; }
  const char16_t* pszObjectName(void*) noexcept override { return nullptr; }
  IValueTypeDescription* pReadCode113Description(CBinaryStream&, uint32_t) noexcept override { return nullptr; }
};

}  // namespace testtypes

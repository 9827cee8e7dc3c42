#pragma once
// Properties of the context's current object read and written through
// their accessor procedures by a property access record: the record names
// the property and keeps the accessors found for it, so that later calls
// through the same record on objects of the same class part skip the
// lookup.
#include "vm/interpreter/calls/PropertyCalls.h"

class CExecContext;

struct SPropertyAccessRecord {
  const char16_t* pszName = nullptr;
  // The accessors once found, and the class part each was found for.
  SPropertyMember getter;
  const void* pGetterFoundFor = nullptr;
  SPropertyMember setter;
  const void* pSetterFoundFor = nullptr;
};

// Takes the context's current object (left empty), finds the accessor of
// the record's property (getter kind 0x1E0000, setter 0x1F0000) unless the
// record already has it for the object's class part, and runs it as
// bCallPropertyRead (the result slot left on top) or bCallPropertyWrite
// (the value on top consumed, also when it fails) do; the object is given
// back in every case. False with the error in the context's error object
// (2422 when the class has no such accessor, 2423 or 2424 and 1185 from
// the run).
bool CallPropertyGetterByRecord(CExecContext* pContext, SPropertyAccessRecord* pRecord, uint32_t nFlags) noexcept;
bool CallPropertySetterByRecord(CExecContext* pContext, SPropertyAccessRecord* pRecord, uint32_t nFlags) noexcept;

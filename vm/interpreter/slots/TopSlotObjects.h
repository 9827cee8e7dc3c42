#pragma once
// The top slot turned into a language object (a value object, code
// 0xfe00, that the slot owns): its value as an object of a value type, or
// the member that its object, or the object its value refers to, gives
// for a name. Both answer false with the error in the context's error
// object and the slot as it was; the interpreter decides what the failure
// does.
#include "common/text/NameKey.h"

class CExecContext;
class CValueType;

// A member as the code names it: its name, and its lookup key, folded the
// first time the record is used.
struct SNamedMemberRecord {
  const char16_t* pszName = nullptr;
  CNameKey key;
  bool bPrepared = false;
};

// The record's lookup key, made from its name on first use.
const CNameKey& PreparedMemberKey(SNamedMemberRecord& record) noexcept;

// The top slot's value converted to the type and held by a new value
// object, which replaces it.
bool SlotToObject(CExecContext* pContext, const CValueType& type) noexcept;

// The member of the record's name replaces the object in the top slot.
// With bDereference the object first gives its value into the slot, so an
// object that refers to another one (a variable of a class instance, an
// object reference) gives the member of the object referred to. An object
// without members is error 1068.
bool ObjectMemberToSlot(CExecContext* pContext, SNamedMemberRecord& record, bool bDereference) noexcept;

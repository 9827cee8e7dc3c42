#pragma once
// Properties of class instances read and written through their accessor
// procedures: the accessor's lookup in the class chain of the held object,
// its call with the frame on the stack, and the service operations that do
// both on the context's current object.
#include <cstdint>

#include "vm/types/memberaccess/MemberLookup.h"

class CClassDescription;
class CExecContext;
class CMethodEntry;
class CXError;
struct CNameKey;
struct SObjectHolder;

// Kind words of the accessor procedures.
inline constexpr uint32_t kPropertyReadKind = kPropertyGetterKind;
inline constexpr uint32_t kPropertyWriteKind = kPropertySetterKind;

// Errors of the property calls.
enum : uint32_t {
  kErrNoPropertyMember = 2422,  // (name, class name)
  kErrPropertyReadRefused = 2423,
  kErrPropertyWriteRefused = 2424,
};

// An accessor found by pFindPropertyMember: its class part and the code
// number of its procedure.
struct SPropertyMember {
  CClassDescription* pClass = nullptr;
  uint64_t nCodeId = 0;
};

// The accessor of the kind (read or write) named by the key in the class of
// the held object or its bases; null with error 2422 when there is none.
// Bit 0 of the option keeps the lookup to the holder's class part.
const CMethodEntry* pFindPropertyMember(const SObjectHolder& holder, const CNameKey& key, uint32_t nKind,
                                        uint32_t nOption, SPropertyMember* pOut, CXError* pError) noexcept;

// Runs the read accessor on the holder's object: pushes the frame (an
// empty result slot and the count 0) and calls with the flags and
// kCallEmptyNeedsNoResult, leaving the result slot on top; false with the
// error in the context (2423 when the class has no code for it, 1185 when
// its code cannot run) and the frame popped.
bool bCallPropertyRead(CExecContext* p, const char16_t* pszName, SObjectHolder* pHolder, uint32_t nReserved,
                      const SPropertyMember& member, uint32_t nFlags) noexcept;
// Runs the write accessor with the value on top: opens the result slot
// under it, pushes the count 1 and calls with the flags and
// kPropertySetterCall; the frame is popped. 2424 instead of 2423.
bool bCallPropertyWrite(CExecContext* p, const char16_t* pszName, SObjectHolder* pHolder, uint32_t nReserved,
                       const SPropertyMember& member, uint32_t nFlags) noexcept;

// The call flag that marks a property write.
inline constexpr uint32_t kPropertySetterCall = 0x20000000;

// The service operations: 54 and 71 read, 55 and 72 write a property of
// the current object (71 and 72 with a qualifier before the name).
void ReadCurrentProperty(CExecContext* p, bool bQualified) noexcept;
void WriteCurrentProperty(CExecContext* p, bool bQualified) noexcept;

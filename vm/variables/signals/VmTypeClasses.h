#pragma once
// The classes of the virtual machine's own object types: a variable
// declared with one of them (code 111) holds a class instance that wraps an
// object of the type. The registration of a type's record hands the type
// back to the machine, which keeps it as the handle of the type's class;
// a declaration of the type finds its class by that handle. The instances
// of "MembreVariant" are the variant host's (each wraps a tree node); the
// others read as the object they wrap (a counted interface slot) and take
// another object of their type by copying its content.

#include <cstddef>
#include <cstdint>

class CClassDescription;
class CExecContext;
class CInstance;
class CLanguageDictionary;
class CValueType;
class CXError;
struct CTypeEntry;
struct SOverloadEntry;

// Called by the registry with the entry of a type whose record it
// registered: the entry of a machine type with a creator becomes its
// class's handle.
void RegisterVmTypeClass(CTypeEntry* pEntry) noexcept;
// The same for a type whose instances are called like a function: the
// entry (its handler a native method of the interpreter, given the wrapped
// object) becomes its class's call entry.
void RegisterCallableVmTypeClass(CTypeEntry* pEntry, const SOverloadEntry* pCallEntry) noexcept;

// The call entry of the machine type whose class this is; null when the
// class is none of the machine's or its type is not callable.
const SOverloadEntry* pVmTypeCallEntry(const CClassDescription* pClass) noexcept;

// The class whose handle the value type names; null when the type has no
// class of the machine (or memory ran out).
CClassDescription* pVmTypeClass(const CValueType& type) noexcept;

// The machine's type indices run from 0 to 12: a class of another index
// (every compiled class's) is none of the machine's types, which a hot call
// site tells inline before asking nVmTypeMethodHandler.
inline constexpr size_t kVmTypeSlots = 13;
inline bool bIsVmTypeIndex(int32_t nTypeIndex) noexcept { return size_t(uint32_t(nTypeIndex)) < kVmTypeSlots; }

// The handler (a method-form function) of the method of that name, in any
// language, of the machine type whose class this is, from its type's
// method records; 0 when the class is none of the machine's or its type has
// no such method. The type's members are built first in the dictionary
// when one is given.
uintptr_t nVmTypeMethodHandler(CClassDescription* pClass, const char16_t* pszName,
                               CLanguageDictionary* pDictionary) noexcept;

// A new instance of such a class (one count) wrapping a new object of its
// type made without an argument; null with the error set.
CInstance* pNewVmTypeInstance(CClassDescription* pClass, CExecContext* pContext, CXError* pError) noexcept;

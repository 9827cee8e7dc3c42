#pragma once
// Objects of a component's own types crossing a call of one of its
// functions. The signature names such a type by its descriptor position
// in the high word of code 111 (111 | position << 16). An argument of the
// type reaches the handler as the address of a word holding the object;
// a result handed back with such a code becomes an instance of the type's
// class, held by the result slot as an object reference.
#include <cstdint>

class CClassDescription;
class CExecContext;
class CStackEntry;
class CXError;

// True when the code names a type of the calling component.
constexpr bool bIsComponentTypeCode(uint32_t nTypeCode) noexcept {
  return (nTypeCode & 0xffff) == 111 && (nTypeCode >> 16) != 0;
}

// The class of the component's type the code names; null when none.
// *pbPublished tells whether the code names a type a component publishes.
CClassDescription* pComponentClassOfCode(CExecContext* pContext, uint32_t nComponent, uint32_t nTypeCode,
                                         bool* pbPublished = nullptr) noexcept;

// The argument for a parameter of the component's function whose code
// (nDescriptor) names one of its types: the address of the object word of
// the instance the slot holds or refers to (the instance lives through the
// call), or of a null word when the slot holds no object of a component's
// type; null with the error set when the object is of another type. A
// type the machine has no objects of takes an item the component handed
// out (record.Name, File.Name): the word is the item node's own, holding
// its binding; any other slot gives a null word. False when the code
// names no type a component publishes (the machine's own types): the slot
// is then the argument, as for any class parameter.
bool bComponentTypeArgument(CExecContext* pContext, uint32_t nComponent, uint32_t nDescriptor,
                            const CStackEntry& slot, void** ppArgument, CXError* pError) noexcept;

// Stores the object (a counted value interface of the type, or null for
// none) into the slot; the slot takes a count of its own. False with the
// error set when no element call is running, its component publishes no
// such type, or memory ran out; the slot then holds the null object.
bool bStoreComponentTypeResult(CStackEntry& slot, CExecContext* pContext, uint32_t nTypeCode, void* pObject,
                               CXError* pError) noexcept;

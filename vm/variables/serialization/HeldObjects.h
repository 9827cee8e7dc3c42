#pragma once
// Object handling that the readers and writers share: the usability of a
// held instance, the name test of a declared object type, object slots that
// take and release instances, text objects and new structures in place, and
// the flattened member list of an object written by position.
#include <cstdint>
#include <vector>

#include "vm/variables/serialization/Serializer.h"

class CInstance;
class CMemberScope;
class CTypedValue;
class CVariableEntry;
class INamedType;

// An instance that is neither destroyed nor a placeholder.
bool bUsable(const CInstance* pInstance) noexcept;
// Names compared as the language compares them: case and accents ignored.
bool bSameName(const char16_t* pszA, const char16_t* pszB) noexcept;
// Whether the class, or one of its bases, is the object type a place declares.
bool bIsOfNamedType(CMemberScope* pClass, INamedType* pType) noexcept;
// An object slot takes the instance (a new count), the old one released.
void StoreObject(uint8_t* pStorage, CInstance* pInstance) noexcept;
bool bIsVariantPlace(const SWaitingPlace& place) noexcept;
// The object a place holds now (a variant's held object, a class instance
// slot's instance), without a count.
CInstance* pHeldObject(const SWaitingPlace& place) noexcept;
// A variant's storage (one whole typed value) takes a copy of the value.
void StoreInVariant(uint8_t* pStorage, const CTypedValue& value) noexcept;
// A class instance slot (codes 37, 4133, 16421) and the class it declares
// (null for any class); the object type an object place declares (null
// for other places).
bool bIsInstancePlace(const SWaitingPlace& place) noexcept;
class CClassDescription* pDeclaredClass(const SWaitingPlace& place) noexcept;
INamedType* pDeclaredObjectType(const SWaitingPlace& place) noexcept;
// Elements of an array of variants made without an execution context are
// never initialised: each becomes an empty value.
void InitialiseVariantElements(class CArray* pArray) noexcept;
// The variant takes the array (as a value holding it). False with the
// error set when it cannot.
bool bPutArrayInVariant(uint8_t* pStorage, class CArray* pArray, class CExecContext* pContext,
                        class CXError* pError) noexcept;
// The element type of an array read without a declared one, for the
// composite codes: variants, arrays, class instances (of any class) and
// objects. False for every other code.
bool bCompositeElementType(uint16_t nCode, CValueType* pOut) noexcept;
// Object reference codes: 111, 133, 4207.
bool bIsObjectCode(uint16_t nCode) noexcept;
// Class instance codes: 37, 4133, 16421.
bool bIsInstanceCode(uint16_t nCode) noexcept;
// The data of an instance's own class.
uint8_t* pInstanceData(CInstance* pInstance) noexcept;

// A text object's text as wide text; a byte text is read in code page
// 1252, as the other 8-bit texts, converted into *pConverted. Null when no
// memory is left.
const class CRefString* pWideTextOf(const class CStringObject& object, class CRefString* pConverted) noexcept;
// A text object slot takes a new text object holding the text (none for an
// empty text), the old one released. False with the error set when no
// memory is left.
bool bStoreNewTextObject(uint8_t* pStorage, const char16_t* pszText, uint32_t nLength, class CXError* pError) noexcept;
// A structure reference slot takes a new, initialised structure of the
// class, the old one released; null with the error set when it cannot be made.
class CStructInstance* pStoreNewStructure(uint8_t* pStorage, class CClassDescription* pClass,
                                          class CExecContext* pContext, class CXError* pError) noexcept;

// One member of an object, bases first, at its offset in the object's data.
struct SFlatMember {
  uint32_t nOffset = 0;
  const CVariableEntry* pMember = nullptr;
};
// The members a walk in mode 0 keeps, bases first, in declaration order.
std::vector<SFlatMember> FlatMembers(CMemberScope* pScope) noexcept;

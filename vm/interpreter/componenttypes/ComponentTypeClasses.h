#pragma once
// The classes of the object types components publish: a variable declared
// with one (code 111) holds a class instance wrapping an object that the
// type record's first creator made and that its release routine frees
// with the instance. The native methods of the component (its
// object-form functions) work on that object.
#include <cstdint>

class CClassDescription;
class CComponentType;
class CExecContext;
class CInstance;
struct CStackEntry;
class CValueType;
class CXError;

// The class of the component type the value type names; null when it
// names none, the type's record gives no creator, or memory ran out.
CClassDescription* pComponentTypeClass(const CValueType& type) noexcept;
// True when the value type names a type a component publishes, with or
// without a class.
bool bIsPublishedComponentType(const CValueType& type) noexcept;

// A new instance of such a class (one count) around a new object of its
// type; null with the error set.
CInstance* pNewComponentTypeInstance(CClassDescription* pClass, CXError* pError) noexcept;
// A new instance (one count) of such a class around an object of its type
// that a component hands over; the instance takes a count of its own on
// the object. Null with the error set.
CInstance* pComponentTypeInstanceFor(CClassDescription* pClass, void* pObject, CXError* pError) noexcept;

// The object an instance of such a class wraps; null for any other instance.
void* pComponentTypeObject(CInstance* pInstance) noexcept;
// The word of such an instance that holds its object, which lives as long
// as the instance; null for any other instance.
void* const* ppComponentTypeObjectWord(CInstance* pInstance) noexcept;
// The component type of the object such an instance wraps; null for any
// other instance.
CComponentType* pComponentTypeOfInstance(CInstance* pInstance) noexcept;
// The instance of a component's type a slot holds, or that the variable
// it refers to holds; null for any other slot.
CInstance* pComponentInstanceOfSlot(const CStackEntry& slot) noexcept;

#pragma once
// Objects standing for one element of an array, by the element type: the
// reference of an inline structure, the structure or array an element holds,
// a reference object on a class instance or an automation object held by the
// element, the class instance an element points to, or a plain variable on
// the element's storage.
#include <cstdint>

class CArray;
class CValueType;
class CExecContext;
class CXError;
class IElement;
class IVariable;

// Variable kinds (slot 0) of the reference objects made for elements.
enum : int32_t {
  kVariableKindInstanceRef = 23,  // class instance held by an element of type 37 or 4133
  kVariableKindObjectRef = 27,    // automation object held by an element of type 72 or 4168
};

// The object (one reference) standing for the element of that type at
// pElement, owned by pOwner (bit 0x0100 of the code is ignored): the
// element's structure reference (36), the held structure's reference
// (4132), the held array (4130), a new reference object on the slot's class
// instance (37, 4133) or on the automation object (72, 4168), the instance
// pointed to (111, 4207), else a plain variable on the element. An element
// whose pointer is null gets the plain variable. Null with the error set
// when no memory is left.
IVariable* pElementVariable(const CValueType& type, uint8_t* pElement, void* pOwner, CXError* pError) noexcept;

// The element interface (one reference) of the same object; an instance
// pointed to comes as a new reference object. A plain variable of the same
// type given as pReusable is re-aimed at an element of a plain type and
// handed back with one more reference instead of a new variable.
IElement* pElementObjectOfType(const CValueType& type, uint8_t* pElement, void* pOwner, CXError* pError,
                               IElement* pReusable = nullptr) noexcept;
// The same for an element of the array.
IElement* pElementObject(CArray& array, uint8_t* pElement, CExecContext* pContext, CXError* pError,
                         IElement* pReusable = nullptr) noexcept;

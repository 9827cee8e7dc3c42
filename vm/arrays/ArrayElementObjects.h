#pragma once
// Objects standing for one element of an array: the reference of an inline
// structure, the held array of a nested dynamic array element, or a plain
// variable on the element's storage.
#include <cstdint>

class CArray;
class CValueType;
class CExecContext;
class CXError;
class IElement;

// The element interface (one reference) of the element at pElement; null
// (error set) when none can be made.
IElement* pElementObject(CArray& array, uint8_t* pElement, CExecContext* pContext, CXError* pError) noexcept;
// The same for an element of that type held by any owner.
IElement* pElementObjectOfType(const CValueType& type, uint8_t* pElement, void* pOwner, CXError* pError) noexcept;

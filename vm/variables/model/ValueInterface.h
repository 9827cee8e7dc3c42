#pragma once
// The interface through which a variable hands its value to code outside
// the variable (components, the automation bridge, lists of members).
class CValueType;
class IElement;

// With one reference for the caller: the element of the object the storage
// holds (an array, an associative array, a queue: null when it holds none),
// the element a native class gives the instance of a class slot or named
// type, a reference on a structure held in place (36), else pSelf with one
// more reference.
IElement* pGetValueInterfaceOfType(void* pStorage, const CValueType& type, IElement* pSelf) noexcept;

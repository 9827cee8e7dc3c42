#pragma once
// Property references by name: the reference that reads and writes one
// property of a property family on an element, found by the property's name
// among the properties the element registry holds for the family.
#include <cstdint>

class CLanguageDictionary;
class CXError;
class IPathNode;

// The reference (one count) to the family's property of the name; an empty
// name gives the family's default entry. Null with error 1180
// (kErrUnknownComponentProperty) naming the property when the family has
// none of that name.
IPathNode* pPropertyRefByName(int32_t nFamily, const char16_t* pszName, CXError* pError) noexcept;
// The same look-up in the given registry (none: nothing is found).
IPathNode* pPropertyRefByNameIn(CLanguageDictionary* pDictionary, int32_t nFamily, const char16_t* pszName,
                                CXError* pError) noexcept;

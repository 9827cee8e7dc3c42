#pragma once
// The database component's description objects that variables of codes 53
// (data source), 54 (item) and 55 (link) start with. The library start
// installs the maker, which asks the component manager for them.
#include <cstdint>

class CXError;
class IPropertyObject;

// A new description object for a value of the code, with the one reference
// its storage keeps; null, with the error set, when it cannot be made.
using PFN_DescriptionObjectMaker = IPropertyObject* (*)(uint16_t nCode, CXError* pError) noexcept;
void SetDescriptionObjectMaker(PFN_DescriptionObjectMaker pfnMaker) noexcept;
// Whether the default value of the code is such an object.
bool bTakesDescriptionObject(uint16_t nCode) noexcept;

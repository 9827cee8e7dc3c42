#pragma once
// What the parameter checks ask of the composite values of the variable
// layer (dynamic arrays, structure references, enumeration values), which
// that layer installs at library start. Until it does, arrays and
// structures held by reference are taken as they come and texts name no
// enumeration value.
#include <cstdint>

class CValueType;
class CXError;
class IValueTypeDescription;
struct CStackEntry;

struct SArgumentInspection {
  // The structure a structure reference (the first word of a 4132 entry)
  // refers to; null for none.
  IValueTypeDescription* (*pReferencedStructure)(const void* pReference) noexcept;
  // Whether a dynamic array fits the declared array type: element types
  // (another one sets *pbByValue when bByValueOnElementType, else error
  // 2337), dimension counts (2338) and declared sizes that are not -1 (2339).
  bool (*bArrayFits)(const CValueType& type, const void* pArray, bool bByValueOnElementType, bool* pbByValue,
                     CXError* pError) noexcept;
  // Turns a text into the enumeration or combination value of the type it
  // names; false when it names none.
  bool (*bTextToValueSetValue)(const CValueType& type, CStackEntry* pArgument) noexcept;
};

void SetArgumentInspection(const SArgumentInspection* pInspection) noexcept;
const SArgumentInspection* pArgumentInspection() noexcept;

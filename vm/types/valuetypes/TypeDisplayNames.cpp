/*
 * Produces the shown name of a value type: the name its held object carries, or the decimal code
 * when there is no object or its name is null or empty. TypeDisplayText takes its text from
 * GetTypeDisplayName, so both forms agree.
 */
#include "vm/types/valuetypes/TypeDisplayNames.h"

#include <charconv>

#include "common/heapstrings/HeapString.h"

namespace {

// The name the type's object carries (structures, classes, named types).
const char16_t* pszObjectName(const CValueType& type) {
  if (!CValueType::bHoldsObject(type.nCode()) || !type.pObject()) return nullptr;
  switch (type.nCode()) {
    case kVtStructure: case kVtClassInstance: case kVtDynamicStructure: case kVtClassReference:
      return type.pDescription()->pszName();
    case kVtNamedType: case kVtNamedTypeVariant:
      return type.pNamedType()->pszName(0);
    default:
      return nullptr;
  }
}

}  // namespace

void GetTypeDisplayName(char16_t** ppOut, const CValueType& type) noexcept {
  const char16_t* pszName = pszObjectName(type);
  if (pszName && *pszName) {
    HStrAssign(ppOut, pszName);
    return;
  }
  GetTypeCodeDisplayName(ppOut, type.nCode());
}

void GetTypeCodeDisplayName(char16_t** ppOut, uint16_t nTypeCode) noexcept {
  char digits[8];
  // The largest masked code, 0xfeff, is 65279, five digits, so eight characters suffice. to_chars
  // writes no terminator, hence the explicit length below.
  const auto result = std::to_chars(digits, digits + sizeof digits, nTypeCode & 0xfeff);
  char16_t wide[8];
  int32_t n = 0;
  for (const char* p = digits; p != result.ptr; ++p) wide[n++] = char16_t(*p);
  HStrAssignN(ppOut, wide, n);
}

std::u16string TypeDisplayText(const CValueType& type) {
  char16_t* pszText = nullptr;
  GetTypeDisplayName(&pszText, type);
  std::u16string name = pszText ? pszText : u"";
  // The text has been copied into name, so the heap string is freed here.
  HStrFree(&pszText);
  return name;
}

#include "vm/variables/model/IndexedName.h"

#include "common/heapstrings/HeapString.h"

void FormatIndexedName(const SNameDesignator& designator, char16_t** pszOut) noexcept {
  HStrAssign(pszOut, designator.pszName ? designator.pszName : u"");
  for (uint32_t i = 0; i < designator.nIndexCount; ++i)
    HStrAppendFormat(pszOut, i == 0 ? u"[%d" : u",%d", int(designator.pnIndices[i]));
  if (designator.nIndexCount) HStrAppendN(pszOut, u"]", 1);
}

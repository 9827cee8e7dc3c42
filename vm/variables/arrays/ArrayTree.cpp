/*
 * Reports an array to a memory-report builder as one node with a child node per element. Names are
 * built from the array's name and a 1-based number; a null name counts as empty.
 */
#include "vm/variables/arrays/ArrayTree.h"

#include <string>

#include "vm/variables/arrays/Array.h"

void DescribeElements(const CArray& array, const char16_t* pszName, IValueTreeBuilder* pBuilder) noexcept {
  if (!pBuilder) return;
  void* pNode = pBuilder->pAddNode(&array, kTreeNodeArray, array.nByteSize(), pszName ? pszName : u"");
  if (!pNode) return;
  try {
    const std::u16string prefix = std::u16string(pszName ? pszName : u"") + u'[';
    for (uint32_t i = 0; i < array.nCount(); ++i) {
      const std::string number = std::to_string(uint64_t(i) + 1);
      const std::u16string name = prefix + std::u16string(number.begin(), number.end()) + u']';
      void* pChild = pBuilder->pAddNode(array.pElementAtLinear(i), 0, array.nElementSize(), name.c_str());
      // A child that could not be made is skipped, and the remaining elements are still reported.
      if (pChild) pBuilder->Attach(pNode, pChild);
    }
  } catch (...) {
    // Out of memory: the report stays without the remaining element names.
  }
}

/*
 * Reads class and array descriptions without changing them, to decide from attribute ids whether a
 * class may be instantiated and to count the indexes an array accepts through nested fixed arrays.
 */
#include "compiler/classes/ClassChecks.h"

#include <algorithm>

#include "compiler/classes/CompiledClassDesc.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/types/TypeDescriptors.h"

namespace {

bool bHasAttribute(const CCompiledClassDesc& desc, uint32_t id) noexcept {
  return std::any_of(desc.attributes.begin(), desc.attributes.end(),
                     [id](const auto& value) { return value->nGetId() == id; });
}

}  // namespace

void CheckInstantiable(CCodeGenerator& generator, const CCompiledClassDesc& desc, const CLeaf* position) noexcept {
  if (bHasAttribute(desc, kAttributeAbstract))
    generator.ReportMessage(kErrAbstractClass, position, {desc.Name().c_str()});
  else if (bHasAttribute(desc, kAttributeNotInstantiable))
    generator.ReportMessage(kErrClassNotInstantiable, position, {desc.Name().c_str()});
}

uint32_t nMaxIndexCount(const CArrayTypeDesc& array) noexcept {
  switch (array.elementType.code & 0xFF) {
    case kTypeCodeFixedArray: {
      const CArrayTypeDesc* element = array.elementType.array.get();
      const uint32_t inner = element ? nMaxIndexCount(*element) : 0;
      // A zero from the inner array cancels the outer dimensions too: 2 dimensions over a fixed
      // array of 3 give 5, but 2 over a fixed array with associative elements give 0.
      return inner ? array.dimensionCount + inner : 0;
    }
    case kTypeCodeAssociative:
      return 0;
    default:
      return array.dimensionCount;
  }
}

// A list assigned as the whole content of a slot's dynamic array or value
// object; every other kind refuses "=" for its type.
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/ValueErrorReports.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

// "=" does not apply to the type: the error names it, and so does the text.
void RefuseAssignment(const CValueType& type, CRefString* pTypeName, CXError* pError) noexcept {
  ReportUnaryOperatorType(pError, u"=", type);
  if (!pTypeName) return;
  try {
    const std::u16string name = TypeDisplayText(type);
    pTypeName->nAssignWideN(name.c_str(), int32_t(name.size()));
  } catch (...) {
    pTypeName->nAssignWideZ(u"");
  }
}

}  // namespace

int CStackEntry::nAssignList(const CStackEntry& value, CRefString* pTypeName, CExecContext* pContext,
                             CXError* pError) noexcept {
  CValueType type = m_type;
  int nDone = 0;
  // The assignment's own error, apart from any an earlier operation left.
  CXError own;
  if (nKind() == kVtDynamicArray) {
    auto* pArray = Get<CArray*>();
    nDone = pArray && pArray->bAssignList(value, false, false, u"", pContext, &own) ? 1 : 0;
  } else if (IVariable* pObject = pValueObjectOrNull()) {
    nDone = pObject->nAssignList(value, pContext, &own);
    type = CValueType(pObject->nGetTypeCode(pContext), 0);
  }
  if (own.bIsError()) {
    if (pError) pError->MoveFrom(own);
  } else if (nDone == 0) {
    RefuseAssignment(type, pTypeName, pError);
  }
  return nDone;
}

#include "vm/native/context/ElementTextCalls.h"

#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"

bool bCallElementForText(CExecContext* pContext, char16_t** ppszText, uint32_t nComponent, uint32_t nElement,
                         uint32_t nPassed, CXError* pError) noexcept {
  CStackEntry result;
  result.SetEmpty();
  SElementArgs args{0, 0, &result, 0};
  if (!pContext->bCallElementWithArgs(nComponent, nElement, nPassed, &args)) {
    if (pError) pError->CopyFrom(pContext->m_clError);
    return false;
  }
  if (result.nKind() == kTypeString) {
    const CRefString& text = *static_cast<const CRefString*>(result.pValue());
    HStrAssignN(ppszText, pszOrEmpty(text.pszGet()), int32_t(text.nWideLength()));
  }
  result.Clear(pContext);
  return true;
}

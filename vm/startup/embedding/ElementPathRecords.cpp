#include "vm/startup/embedding/ElementPathRecords.h"

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/startup/embedding/HostLayout.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

using namespace embedding;

namespace {

constexpr uint8_t kReferenceMode = 0;
constexpr uint32_t kErrPathPartRefused = 1056;  // (the property asked)
constexpr uint32_t kMaxIndexes = 2;

// The element object of a pushed slot with a reference of its own (the slot
// is popped), or null when the slot holds no element.
IVariable* pTakePushed(CExecContext& context) noexcept {
  const CStackEntry& slot = context.m_pStackTop[-1];
  const bool bObject = slot.nCode() == kSlotVariableRef || slot.nCode() == kSlotValueObject;
  IVariable* pElement = bObject ? static_cast<IVariable*>(slot.pPointer()) : nullptr;
  if (pElement) pElement->AddRef();
  context.Pop();
  return pElement;
}

// Null after putting the refusal into the context's error: the element's
// own error when it gave one, else 1056 (the property asked).
IVariable* pRefused(CExecContext& context, const KSEPropertyRequest& record, CXError& own) noexcept {
  if (own.bIsError())
    context.m_clError.CopyFrom(own);
  else
    SetVmError(&context.m_clError, kErrPathPartRefused, record.nProperty);
  return nullptr;
}
IVariable* pRefused(CExecContext& context, const KSEPropertyRequest& record) noexcept {
  CXError none;
  return pRefused(context, record, none);
}

// The element replaced by what its indexing gives for the index; null (the
// element given back) when refused.
IVariable* pIndexedBy(CExecContext& context, IVariable* pElement, const CStackEntry& index,
                      const KSEPropertyRequest& record) noexcept {
  CXError own;
  IVariable* pNext = pElement->pGetSubElement(index, &context, &own);
  pElement->Release();
  return pNext ? pNext : pRefused(context, record, own);
}

IVariable* pIndexed(CExecContext& context, IVariable* pElement, const KSEPropertyRequest& record) noexcept {
  if (record.nIndexCount > kMaxIndexes) {
    pElement->Release();
    return pRefused(context, record);
  }
  for (uint32_t i = 0; pElement && i < record.nIndexCount; ++i) {
    CStackEntry index;
    index.SetInt32(record.anIndexes[i]);
    pElement = pIndexedBy(context, pElement, index, record);
  }
  if (!pElement || record.nIndexCount > 0 || !record.pszSubscript) return pElement;
  CRefString text;
  if (text.nAssignWideZ(record.pszSubscript) != 0) {
    pElement->Release();
    return pRefused(context, record);
  }
  CStackEntry subscript;
  subscript.SetString(text);
  pElement = pIndexedBy(context, pElement, subscript, record);
  subscript.Clear(&context);
  return pElement;
}

// The element replaced by the node of its property; null (the element given
// back) when the element has none.
IVariable* pOfProperty(CExecContext& context, IVariable* pElement, const KSEPropertyRequest& record) noexcept {
  CXError own;
  IVariable* pNode = pElement->pGetProperty(record.nProperty, &own);
  pElement->Release();
  return pNode ? pNode : pRefused(context, record, own);
}

uint32_t nFind(CExecContext& context, KSEPropertyRequest& record) noexcept {
  if (record.pszName && !context.bPushElementRef(record.pszName, kReferenceMode))
    return context.m_clError.nCode == int32_t(kErrNoVariableOfName) ? kApiElementNotFound : kApiFailed;
  IVariable* pElement = record.pszName ? pTakePushed(context) : nullptr;
  if (!pElement) {
    SetVmError(&context.m_clError, kErrNoVariableOfName, record.pszName ? record.pszName : u"");
    return kApiElementNotFound;
  }
  // No element of this machine has sub-elements by number or positions to
  // move to: a record that asks for them is refused.
  if (record.nSubElement != 0 || record.nPosition != -1) {
    pElement->Release();
    pRefused(context, record);
    return kApiFailed;
  }
  pElement = pIndexed(context, pElement, record);
  if (pElement && record.nProperty != -1) pElement = pOfProperty(context, pElement, record);
  if (!pElement) return kApiFailed;
  record.pElement = pElement;
  return kApiOk;
}

}  // namespace

uint32_t ResolveElementPath(CExecContext* pContext, KSEPropertyRequest* pRecord, void* pWindow,
                            CXError* pError) noexcept {
  if (pRecord->pElement) pRecord->pElement->Release();
  pRecord->pElement = nullptr;
  void* pSavedWindow = pContext->m_pWindowElement;
  pContext->m_pWindowElement = pWindow;
  const uint32_t nAnswer = nFind(*pContext, *pRecord);
  pContext->m_pWindowElement = pSavedWindow;
  if (nAnswer != kApiOk && pError && pError != &pContext->m_clError) {
    pError->CopyFrom(pContext->m_clError);
    pContext->m_clError.Reset();
  }
  return nAnswer;
}

uint32_t ReadElementPath(CExecContext* pContext, KSEPropertyRequest* pRecord, CTypedValue* pTyped,
                         CStackEntry* pDestination, void* pWindow, CXError* pError) noexcept {
  const uint32_t nAnswer = ResolveElementPath(pContext, pRecord, pWindow, pError);
  if (nAnswer != kApiOk) return nAnswer;
  CXError* pReadError = pError ? pError : &pContext->m_clError;
  // The slot takes the record's reference.
  pDestination->SetRaw(kSlotValueObject, &pRecord->pElement, sizeof pRecord->pElement, 1);
  pRecord->pElement = nullptr;
  if (pDestination->nDereference(0, pContext, pReadError) &&
      (!pTyped || pDestination->bToTypedValue(pTyped, 0, pContext, pReadError)))
    return kApiOk;
  pDestination->Clear(pContext);
  return kApiValueRefused;
}

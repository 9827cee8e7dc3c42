#include "vm/builtins/propertynodes/TabPaneNodes.h"

#include <new>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr int32_t kCurrentPaneProperty = 36;
constexpr uint32_t kErrNotForTabPane = 1075;
constexpr uint32_t kNotForTabPaneParameter = 1024;

}  // namespace

IVariable* pNewTabPaneNode(IVariable* pControl, int32_t nPane) noexcept {
  if (!pControl) return nullptr;
  auto* pNode = new (std::nothrow) CTabPaneNode(pControl, nPane);
  if (!pNode) pControl->Release();
  return pNode;
}

CTabPaneNode::~CTabPaneNode() { m_pControl->Release(); }

void CTabPaneNode::DeleteThis(bool bFree) noexcept {
  if (bFree) {
    delete this;
  } else {
    this->~CTabPaneNode();
  }
}

IVariable* CTabPaneNode::pDuplicate() noexcept {
  m_pControl->AddRef();
  return pNewTabPaneNode(m_pControl, m_nPane);
}

IVariable* CTabPaneNode::pCurrentPane(CXError* pError) noexcept {
  IVariable* pProperty = m_pControl->pGetProperty(kCurrentPaneProperty, pError);
  if (!pProperty && pError && !pError->bIsError()) SetVmError(pError, kErrNoMemory, uint32_t(sizeof(CTabPaneNode)));
  return pProperty;
}

bool CTabPaneNode::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t) noexcept {
  IVariable* pProperty = pCurrentPane(pError);
  if (!pProperty) return false;
  CStackEntry entry;
  CTypedValue current;
  const bool bRead = pProperty->bGetPropriete(&entry, pContext, pError, 0) &&
                     entry.bToTypedValue(&current, 0, pContext, pError);
  entry.Clear(pContext);
  pProperty->Release();
  if (!bRead) return false;
  int32_t nCurrent = -1;
  if (current.nGetInt32(&nCurrent) != 0) nCurrent = -1;
  CTypedValue answer;
  answer.SetBoolean(nCurrent == m_nPane);
  return pOut->bFromTypedValue(answer, pError);
}

bool CTabPaneNode::bSetPropriete(const CStackEntry&, CExecContext* pContext, CXError* pError, uint32_t) noexcept {
  IVariable* pProperty = pCurrentPane(pError);
  if (!pProperty) return false;
  CTypedValue pane;
  pane.SetInt32(m_nPane);
  CStackEntry entry;
  const bool bWritten = entry.bFromTypedValue(pane, pError) && pProperty->bSetPropriete(entry, pContext, pError, 0);
  entry.Clear(pContext);
  pProperty->Release();
  return bWritten;
}

bool CTabPaneNode::bRefuse(const char16_t* pszDetail, CXError* pError) noexcept {
  SetVmError(pError, kErrNotForTabPane, kNotForTabPaneParameter);
  if (pError) pError->AddText(pszDetail);
  return false;
}

bool CTabPaneNode::bIncrement(CExecContext*, CXError* pError) noexcept {
  return bRefuse(u"Incrementation d'une propriete d'un _OngletX", pError);
}

bool CTabPaneNode::bDecrement(CExecContext*, CXError* pError) noexcept {
  return bRefuse(u"Decrementation d'une propriete d'un _OngletX", pError);
}

IVariable* CTabPaneNode::pGetSubElement(const CStackEntry&, CExecContext*, CXError* pError) noexcept {
  bRefuse(u"Acces a un sous-element d'un _OngletX", pError);
  return nullptr;
}

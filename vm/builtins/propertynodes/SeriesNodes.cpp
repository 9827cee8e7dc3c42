#include "vm/builtins/propertynodes/SeriesNodes.h"

#include <new>

#include "common/errors/CXError.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/propertynodes/LanguageTarget.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint16_t kPointType = 12;
constexpr uint32_t kErrSeriesDecrement = 1013;
constexpr uint32_t kErrSeriesIncrement = 1014;
constexpr uint32_t kErrIndexNotHandled = 1151;

}  // namespace

CSeriesNode* CSeriesNode::pMake(ISeriesTarget* pSeries, int32_t nProperty, int32_t nPoint) noexcept {
  void* pBlock = pPoolTake(kPooledSeriesNode, sizeof(CSeriesNode));
  return pBlock ? new (pBlock) CSeriesNode(pSeries, nProperty, nPoint) : nullptr;
}

CSeriesNode* CSeriesNode::pCreate(ISeriesTarget* pSeries) noexcept {
  CSeriesNode* pNode = pMake(pSeries, -1, -1);
  if (!pNode) pSeries->Release();
  return pNode;
}

CSeriesNode::~CSeriesNode() { m_pSeries->Release(); }

void CSeriesNode::DeleteThis(bool bFree) noexcept {
  this->~CSeriesNode();
  if (bFree) PoolGive(kPooledSeriesNode, this);
}

CSeriesNode* CSeriesNode::pClone() noexcept {
  CSeriesNode* pNode = pMake(m_pSeries, m_nPropertyId, m_nPoint);
  if (pNode) m_pSeries->AddRef();
  return pNode;
}

bool CSeriesNode::bGetPropriete(CStackEntry* pOut, CExecContext*, CXError* pError, uint32_t) noexcept {
  if (m_nPoint == -1)
    return m_pSeries->bReadProperty(m_nPropertyId == -1 ? kSeriesDefaultProperty : m_nPropertyId, pOut, pError);
  double value = 0;
  if (!m_pSeries->bReadPoint(m_nPoint, &value, pError)) return false;
  pOut->SetRaw(kPointType, &value, sizeof value, 0);
  return true;
}

bool CSeriesNode::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError, uint32_t) noexcept {
  if (m_nPoint == -1)
    return m_pSeries->bWriteProperty(m_nPropertyId == -1 ? kSeriesDefaultProperty : m_nPropertyId, source, pError);
  CStackEntry number;
  number.Duplicate(source);
  const bool bNumber = bConvertToKind(&number, kPointType, pContext, pError);
  const double value = bNumber ? number.Get<double>() : 0;
  number.Clear(pContext);
  return bNumber && m_pSeries->bWritePoint(m_nPoint, value, pError);
}

bool CSeriesNode::bRefuseStep(bool bUp, CXError* pError) noexcept {
  SetVmError(pError, bUp ? kErrSeriesIncrement : kErrSeriesDecrement);
  if (pError)
    pError->AddText(bUp ? u"Incrementation d'une serie de graphe" : u"Decrementation d'une serie de graphe");
  return false;
}

bool CSeriesNode::bIncrement(CExecContext*, CXError* pError) noexcept { return bRefuseStep(true, pError); }
bool CSeriesNode::bDecrement(CExecContext*, CXError* pError) noexcept { return bRefuseStep(false, pError); }

IVariable* CSeriesNode::pGetProperty(int32_t nProperty, CXError*) noexcept {
  CSeriesNode* pNode = pClone();
  if (pNode) pNode->m_nPropertyId = nProperty;
  return pNode;
}

IVariable* CSeriesNode::UnbindProperty() noexcept {
  m_nPropertyId = -1;
  return this;
}

IVariable* CSeriesNode::pIndex(const CStackEntry* pSubscripts, uint32_t nCount, CExecContext*,
                               CXError* pError) noexcept {
  if (m_nPropertyId != -1) {
    SetVmError(pError, kErrIndexNotHandled);
    return nullptr;
  }
  int32_t nPoint = 0;
  if (m_nPoint != -1 || nCount != 1 || !bConvertToInt32(pSubscripts[0], &nPoint, 0, nullptr)) return nullptr;
  CSeriesNode* pNode = pMake(m_pSeries, m_nPropertyId, nPoint);
  if (pNode) m_pSeries->AddRef();
  return pNode;
}

IVariable* CSeriesNode::pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept {
  return pIndex(&member, 1, pContext, pError);
}

IVariable* CSeriesNode::pFindMember(const char16_t* pszName, CExecContext*, CXError* pError) noexcept {
  SetVmError(pError, kErrSeriesMember, pszName ? pszName : u"");
  return nullptr;
}

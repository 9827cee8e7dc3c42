#include "vm/variables/model/PropertyNode.h"

#include <new>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/VariableErrors.h"

static_assert(sizeof(void*) != 4 || sizeof(CPropertyNode) == 20);

namespace {

constexpr int32_t kPropClassName = 21;

}  // namespace

CPropertyNode::CPropertyNode(int32_t nProperty, CInstance* pInstance) noexcept
    : m_nProperty(nProperty), m_pInstance(pInstance) {
  if (m_pInstance) m_pInstance->AddStorageRef();
}

CPropertyNode::~CPropertyNode() {
  if (m_pInstance) m_pInstance->ReleaseStorage();
}

CPropertyNode* CPropertyNode::pNew(int32_t nProperty, CInstance* pInstance) noexcept {
  void* pBlock = pPoolTake(kPoolPropertyNode, sizeof(CPropertyNode));
  return pBlock ? new (pBlock) CPropertyNode(nProperty, pInstance) : nullptr;
}

uint16_t CPropertyNode::nGetTypeCode(CExecContext*) noexcept {
  return m_nProperty == kPropClassName ? kTypeString : 0;
}

bool CPropertyNode::bSetPropriete(const CStackEntry&, CExecContext*, CXError* pError, uint32_t) noexcept {
  ReportPropertyRefused(pError, m_nProperty, CValueType(kVtClassInstance, 0));
  return false;
}

bool CPropertyNode::bGetPropriete(CStackEntry* pOut, CExecContext*, CXError* pError, uint32_t) noexcept {
  if (m_nProperty != kPropClassName) {
    ReportPropertyRefused(pError, m_nProperty, CValueType(kVtClassInstance, 0));
    return false;
  }
  CRefString name;
  bool bLive = m_pInstance && !(m_pInstance->nFlags() & (kInstanceDestroyed | kInstancePlaceholder));
  CClassDescription* pDescription = bLive ? m_pInstance->pDescription() : nullptr;
  if (pDescription) name.nAssignWideZ(pDescription->Name().c_str());
  pOut->SetString(name);
  return true;
}

CPropertyNode* CPropertyNode::pDuplicate() noexcept { return pNew(m_nProperty, m_pInstance); }

void CPropertyNode::DeleteThis(bool bFree) noexcept {
  this->~CPropertyNode();
  if (bFree) PoolGive(kPoolPropertyNode, this);
}

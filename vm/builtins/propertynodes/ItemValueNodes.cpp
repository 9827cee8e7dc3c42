#include "vm/builtins/propertynodes/ItemValueNodes.h"

#include <new>

#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseItemFace.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/interpreter/stack/StackEntry.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

constexpr uint32_t kReadNodeItselfFlag = 0x1;
constexpr uint32_t kErrPropertyDecrement = 1013;
constexpr uint32_t kErrPropertyIncrement = 1014;
constexpr int32_t kWholeItem = -1;

}  // namespace

IVariable* pNewItemValueNode(IDatabaseItemFace* pBinding, IDatabaseContextFace* pContext) noexcept {
  auto* pNode = new (std::nothrow) CItemValueNode(pBinding, pContext);
  if (!pNode && pBinding) pBinding->pOperations->Release(pBinding);
  return pNode;
}

IDatabaseItemFace* const* ppItemNodeBinding(IVariable* pVariable) noexcept {
  if (!pVariable || pVariable->nGetKind() != kNodeKindItem) return nullptr;
  return static_cast<CItemValueNode*>(pVariable)->ppBinding();
}

CItemValueNode::~CItemValueNode() {
  if (m_pBinding) m_pBinding->pOperations->Release(m_pBinding);
}

void CItemValueNode::DeleteThis(bool bFree) noexcept {
  if (bFree) {
    delete this;
  } else {
    this->~CItemValueNode();
  }
}

IVariable* CItemValueNode::pDuplicate() noexcept {
  m_pBinding->pOperations->AddRef(m_pBinding);
  auto* pNode = new (std::nothrow) CItemValueNode(m_pBinding, m_pContext);
  if (!pNode) m_pBinding->pOperations->Release(m_pBinding);
  return pNode;
}

uint16_t CItemValueNode::nGetTypeCode(CExecContext*) noexcept {
  return uint16_t(m_pBinding->pOperations->nValueType(m_pBinding));
}

bool CItemValueNode::bRead(CTypedValue* pOut, CXError* pError) noexcept {
  return m_pBinding->pOperations->nRead(m_pBinding, pOut, kWholeItem) || bTakeContextError(m_pContext, pError);
}

bool CItemValueNode::bWrite(const CTypedValue& value, CXError* pError) noexcept {
  return m_pBinding->pOperations->nWrite(m_pBinding, &value, kWholeItem) || bTakeContextError(m_pContext, pError);
}

bool CItemValueNode::bGetPropriete(CStackEntry* pOut, CExecContext*, CXError* pError, uint32_t nFlags) noexcept {
  if (nFlags & kReadNodeItselfFlag) {
    AddRef();
    IVariable* pSelf = this;
    pOut->SetRaw(kSlotValueObject, &pSelf, sizeof pSelf, 1);
    return true;
  }
  CTypedValue value;
  return bRead(&value, pError) && pOut->bFromTypedValue(value, pError);
}

bool CItemValueNode::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                   uint32_t) noexcept {
  CStackEntry entry;
  entry.Duplicate(source);
  CTypedValue value;
  const bool bConverted = entry.bToTypedValue(&value, 0, pContext, pError);
  entry.Clear(pContext);
  return bConverted && bWrite(value, pError);
}

bool CItemValueNode::bChangeByOne(bool bUp, CXError* pError) noexcept {
  CTypedValue value;
  if (!bRead(&value, pError)) return false;
  if ((bUp ? value.nIncrement() : value.nDecrement()) != 0) {
    SetVmError(pError, bUp ? kErrPropertyIncrement : kErrPropertyDecrement);
    if (pError) {
      pError->AddText(bUp ? u"Incrementation d'une propriete d'une rubrique ND"
                          : u"Decrementation d'une propriete d'une rubrique ND");
    }
    return false;
  }
  return bWrite(value, pError);
}

bool CItemValueNode::bIncrement(CExecContext*, CXError* pError) noexcept { return bChangeByOne(true, pError); }
bool CItemValueNode::bDecrement(CExecContext*, CXError* pError) noexcept { return bChangeByOne(false, pError); }

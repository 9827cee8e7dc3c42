#include "vm/code/memberpaths/AccessPaths.h"

#include "vm/types/state/StackEntry.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

EStepNode StepNodeFor(uint16_t nOwnerCode, const char16_t* pszStep) noexcept {
  const uint16_t nCode = nOwnerCode & 0xfeff;
  if (pszStep && pszStep[0] == u'[') {
    if (nCode == 112 || nCode == 4130) return EStepNode::kIndexedMember;
    return nCode == 111 ? EStepNode::kClassMember : EStepNode::kNone;
  }
  switch (nCode) {
    case 35: case 36: case 37: case 4132: case 4133: return EStepNode::kInstanceMember;
    case 72: case 4168: return EStepNode::kDynamicMember;
    case 111: case 4207: return EStepNode::kClassMember;
    default: return EStepNode::kComponentProperty;
  }
}

SIndexDescriptor IndexDescriptorFor(int32_t nIndex) noexcept { return {{1, 0, 0, 1, nIndex + 1}}; }

bool bBuildPath(IPathNode* pRoot, const std::vector<std::u16string>& names, const std::vector<int32_t>& indexes,
                CExecContext* pContext, CXError* pError) noexcept {
  IPathNode* pNode = pRoot;
  try {
    for (size_t i = 0; i < names.size(); ++i) {
      IPathNode* pChild = pNode->pDescend(names[i], i < indexes.size() ? indexes[i] : -1, pContext, pError);
      if (!pChild) return false;
      pChild->m_path = pNode->m_path + u"." + names[i];
      pNode->m_pNext = pChild;
      pNode = pChild;
    }
  } catch (...) {
    SetVmError(pError, kErrNoMemory);
    return false;
  }
  pRoot->m_nFlags = (pRoot->m_nFlags & ~7u) | (pNode->nCapabilities() & 7u);
  return true;
}

IPathNode* pWalkPath(IPathNode* pHead, CStackEntry* pValue, CExecContext* pContext, CXError* pError) noexcept {
  IPathNode* pFinal = nullptr;
  for (IPathNode* pNode = pHead; pNode; pNode = pNode->m_pNext) {
    if (!pNode->bProduce(pValue, pContext, pError)) return nullptr;
    pFinal = pNode;
  }
  return pFinal;
}

namespace {

template <class Access>
int32_t nOnFinalMember(IPathNode* pHead, const CStackEntry& start, int32_t nIndex, CExecContext* pContext,
                    CXError* pError, Access&& access) {
  CStackEntry value;
  value.Duplicate(start);
  IPathNode* pFinal = pWalkPath(pHead, &value, pContext, pError);
  bool bOk = false;
  if (pFinal) {
    const SIndexDescriptor index = IndexDescriptorFor(nIndex);
    bOk = access(pFinal, &value, nIndex == -1 ? nullptr : &index);
  }
  value.Clear(pContext);
  return bOk ? 1 : 0;
}

}  // namespace

int32_t nReadPath(IPathNode* pHead, const CStackEntry& start, int32_t nIndex, CStackEntry* pOut,
                  CExecContext* pContext, CXError* pError) noexcept {
  return nOnFinalMember(pHead, start, nIndex, pContext, pError,
                        [&](IPathNode* pFinal, CStackEntry* pValue, const SIndexDescriptor* pIndex) {
                          return pFinal->bRead(pValue, pIndex, pOut, pContext, pError);
                        });
}

int32_t nWritePath(IPathNode* pHead, const CStackEntry& start, int32_t nIndex, const CStackEntry& source,
                   CExecContext* pContext, CXError* pError) noexcept {
  return nOnFinalMember(pHead, start, nIndex, pContext, pError,
                        [&](IPathNode* pFinal, CStackEntry* pValue, const SIndexDescriptor* pIndex) {
                          return pFinal->bWrite(pValue, pIndex, source, pContext, pError);
                        });
}

bool bRefuseOperation(CXError* pError) noexcept {
  SetVmError(pError, kErrOperationUnsupported);
  return false;
}

bool bRefuseRead(CXError* pError) noexcept {
  SetVmError(pError, kErrOperationUnsupportedRead);
  return false;
}

bool bRefuseReadOfValue(CXError* pError) noexcept {
  SetVmError(pError, kErrOperationUnsupportedRead, 1024u);
  return false;
}

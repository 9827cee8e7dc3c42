#include "vm/interpreter/collections/CollectionHostServices.h"

#include <vector>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/interpreter/instances/InstanceCreation.h"
#include "vm/interpreter/procedures/CallbackProcedures.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/instances/InstanceSwap.h"
#include "vm/interpreter/members/MemberCriteriaParse.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/dictionary/ComponentType.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The class of an element type of code 111; null for another code or none.
// A type that a component publishes has the class the machine makes for it.
CClassDescription* pElementClass(const CValueType& elementType) noexcept {
  if ((elementType.nCode() & kTypeCompareMask) != kVtNamedType) return nullptr;
  if (dynamic_cast<CComponentType*>(static_cast<CKVUnknown*>(elementType.pObject())))
    return pComponentTypeClass(elementType);
  return static_cast<CClassDescription*>(static_cast<CMemberScope*>(elementType.pDescription()));
}

// The offset (from the instance's data base) and type of a member path of
// the class, through the interpreter's parse of criteria.
bool bResolvePath(CClassDescription* pClass, const char16_t* pszPath, SSortCriterion* pOut,
                  CXError* pError) noexcept {
  CValueType instanceType(kVtClassInstance, 0);
  instanceType.SetDescription(pClass);
  std::vector<SSortCriterion> criteria;
  bool bResolved = false;
  try {
    const std::vector<SCriterion> fields{{pszPath ? pszPath : u"", true}};
    bResolved = nParseMemberCriteria(nullptr, instanceType, fields, &criteria, 0, pError) == kCriteriaGiven;
  } catch (...) {
    SetVmError(pError, kErrArrayNoMemory);
  }
  instanceType.Release();
  if (bResolved) *pOut = criteria.front();
  return bResolved;
}

class CCollectionHost final : public ICollectionHost {
 public:
  CInstance* pNewInstance(uint32_t nClassId, CExecContext* pContext, CXError* pError) noexcept override {
    return pNewDefaultInstance(pContext, reinterpret_cast<CClassDescription*>(uintptr_t(nClassId)), pError);
  }

  CInstance* pCopyInstance(CInstance* pSource, CExecContext* pContext, CXError* pError) noexcept override {
    return pCloneInstance(pContext, pSource, pError);
  }

  bool bExchangeInstances(CInstance* pA, CInstance* pB, CExecContext* pContext, CXError* pError) noexcept override {
    return bSwapInstances(pContext, pA, pB, pError);
  }

  // The instance's class is the element class or derives from it.
  bool bInstanceFits(CInstance* pInstance, const CValueType& elementType) noexcept override {
    const CClassDescription* pClass = pElementClass(elementType);
    return pClass && CInstance::nCheckValid(pInstance, 0, nullptr, nullptr) == kInstanceUsable &&
           pInstance->pDescription()->nInheritanceDepth(pClass) != 0;
  }

  bool bMemberPathType(const CValueType& elementType, const char16_t* pszPath, CValueType* pOut,
                       CXError* pError) noexcept override {
    CClassDescription* pClass = pElementClass(elementType);
    if (!pClass) return ICollectionHost::bMemberPathType(elementType, pszPath, pOut, pError);
    SSortCriterion reached;
    if (!bResolvePath(pClass, pszPath, &reached, pError)) return false;
    *pOut = reached.type;
    return true;
  }

  // Resolved in the instance's own class, so members of a derived class
  // are reached too.
  bool bReadMemberPath(CInstance* pInstance, const char16_t* pszPath, CStackEntry* pOut, CExecContext* pContext,
                       CXError* pError) noexcept override {
    if (CInstance::nCheckValid(pInstance, 0, nullptr, pError) != kInstanceUsable) return false;
    SSortCriterion reached;
    if (!bResolvePath(pInstance->pDescription(), pszPath, &reached, pError)) return false;
    CTypedValue value;
    if (!bTypedValueFromStorage(pInstance->pDataBase() + reached.nOffset, reached.type, &value, 0) ||
        !pOut->bFromTypedValue(value)) {
      SetVmErrorWithTypeName(pError, kErrCriterionType, nullptr, reached.type);
      return false;
    }
    return true;
  }

  // The procedure is a callback record; the context calls it with the two
  // instances or values.
  bool bCallComparison(void* pProcedure, CInstance* pFirst, CInstance* pSecond, CStackEntry* pOut,
                       CExecContext* pContext, CXError* pError) noexcept override {
    return bCompared(pContext, pOut, pError, [&](int32_t* pnAnswer) {
      return pContext->bCallCompareProcedure(static_cast<const SCallbackProcedure*>(pProcedure), pFirst, pSecond,
                                             pnAnswer);
    });
  }
  bool bCallComparisonOnValues(void* pProcedure, CStackEntry& first, CStackEntry& second, CStackEntry* pOut,
                               CExecContext* pContext, CXError* pError) noexcept override {
    return bCompared(pContext, pOut, pError, [&](int32_t* pnAnswer) {
      return bCallCompareProcedureOnValues(*pContext, static_cast<const SCallbackProcedure*>(pProcedure), first,
                                           second, pnAnswer);
    });
  }

 private:
  // The call's answer into *pOut, or its error moved into the caller's.
  template <class Call>
  static bool bCompared(CExecContext* pContext, CStackEntry* pOut, CXError* pError, Call&& call) {
    int32_t nAnswer = 0;
    if (pContext && call(&nAnswer)) {
      pOut->SetInt32(nAnswer);
      return true;
    }
    if (!pContext) SetVmError(pError, kErrFunctionNotOnPlatform, u"comparison procedure", u"");
    else if (pError && pError != &pContext->m_clError) {
      pError->CopyFrom(pContext->m_clError);
      pContext->m_clError.Reset();
    }
    return false;
  }
};

}  // namespace

void InstallCollectionHost() noexcept {
  static CCollectionHost host;
  SetCollectionHost(&host);
}

#include "vm/Source/ItemSetReference.h"

#include <new>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/Source/ItemSetRequests.h"
#include "vm/Source/SlotValues.h"
#include "vm/Source/StackEntry.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/variables/model/VariableObject.h"

namespace {

// The kind of the objects that stand for a part of a combination variable.
constexpr int32_t kItemSetReferenceKind = 33;

class CItemSetReference final : public CVariableObject {
 public:
  CItemSetReference(IValueInterface* pSet, IVariable* pVariable) noexcept : m_pSet(pSet), m_pVariable(pVariable) {
    m_pVariable->AddRef();
  }

  int32_t nGetKind() noexcept override { return kItemSetReferenceKind; }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return kTypeBoolean; }

  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t) noexcept override {
    CStackEntry value{};
    if (!m_pVariable->bGetPropriete(&value, pContext, pError, 0)) return false;
    const SItemSetOperations* pOperations = pItemSetOperations();
    const bool bHeld = value.nKind() == kTypeCombination && pOperations && pOperations->bContains &&
                       pOperations->bContains(static_cast<IValueInterface*>(value.pPointer()), m_pSet);
    value.Clear(pContext);
    pOut->SetBoolean(bHeld);
    return true;
  }

  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError, uint32_t) noexcept override {
    CStackEntry choice{};
    choice.Duplicate(source);
    const bool bConverted = bConvertToKind(&choice, kTypeBoolean, pContext, pError);
    const bool bAdd = bConverted && choice.Get<int32_t>() != 0;
    choice.Clear(pContext);
    if (!bConverted) {
      if (pError && !pError->bIsError()) ReportConversionFailure(pError, source.nKind(), kTypeBoolean, 0);
      return false;
    }
    const SItemSetRequest request{bAdd ? kItemSetAddItems : kItemSetRemoveItems, m_pSet};
    return nApplyRequest(*m_pVariable, request, pContext, pError) != 0;
  }

  void DeleteThis(bool) noexcept override { delete this; }

 private:
  ~CItemSetReference() {
    if (m_pSet) m_pSet->Release();
    m_pVariable->Release();
  }

  IValueInterface* m_pSet;
  IVariable* m_pVariable;
};

}  // namespace

IVariable* pNewItemSetReference(IValueInterface* pSet, IVariable* pVariable) noexcept {
  IVariable* pReference = new (std::nothrow) CItemSetReference(pSet, pVariable);
  if (!pReference && pSet) pSet->Release();
  return pReference;
}

// Requests on item sets: the operations the combination layer installs,
// the slot's road to them and the value object's.
#include "vm/interpreter/operators/ItemSetRequests.h"
#include "vm/interpreter/operators/ItemCatalogues.h"

#include <atomic>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

std::atomic<const SItemSetOperations*> gpOperations{nullptr};
std::atomic<const SItemCatalogue*> gpCatalogue{nullptr};

bool bIsKnownRequest(const SItemSetRequest& request) {
  return request.nKind == kItemSetAddItems || request.nKind == kItemSetRemoveItems;
}

}  // namespace

void SetItemSetOperations(const SItemSetOperations* pOperations) noexcept {
  gpOperations.store(pOperations, std::memory_order_release);
}

const SItemSetOperations* pItemSetOperations() noexcept { return gpOperations.load(std::memory_order_acquire); }

void SetItemCatalogue(const SItemCatalogue* pCatalogue) noexcept {
  gpCatalogue.store(pCatalogue, std::memory_order_release);
}

const SItemCatalogue* pItemCatalogue() noexcept { return gpCatalogue.load(std::memory_order_acquire); }

int CStackEntry::nApplyToCounted(const SItemSetRequest& request, CExecContext* pContext,
                                 CXError* pError) noexcept {
  if (IVariable* pValue = pValueObjectOrNull(); pValue && bIsKnownRequest(request))
    return nApplyRequest(*pValue, request, pContext, pError);
  const SItemSetOperations* pOperations = pItemSetOperations();
  if (nKind() != kTypeCombination || !bIsKnownRequest(request) || !pOperations || !pOperations->nApply) {
    ReportConversionFailure(pError, nKind(), kTypeCombination, kUelItemSetRequest);
    return 0;
  }
  // The slot keeps the set the request leaves: one reference of its own.
  auto* pSet = static_cast<IValueInterface*>(pPointer());
  if (pSet && !m_nOwns) pSet->AddRef();
  const int nDone = pOperations->nApply(&pSet, request, pError);
  Put(pSet);
  m_nOwns = pSet ? 1 : 0;
  return nDone;
}

int nApplyRequest(IVariable& value, const SItemSetRequest& request, CExecContext* pContext, CXError* pError) noexcept {
  CStackEntry read{};
  int nDone = value.bGetPropriete(&read, pContext, pError, 0) ? 1 : 0;
  if (nDone && read.nCode() == kSlotValueObject) {
    // A value object standing for another is not followed.
    ReportConversionFailure(pError, kSlotValueObject, kTypeCombination, kUelItemSetRequest);
    nDone = 0;
  }
  nDone = nDone && read.nApplyToCounted(request, pContext, pError) &&
          value.bSetPropriete(read, pContext, pError, 0);
  read.Clear(pContext);
  return nDone;
}

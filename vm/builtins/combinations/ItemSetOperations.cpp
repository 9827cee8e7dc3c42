// The requests of the interpreter's item sets (code 136) over combination
// sets: kind 1 unites the request's set into the value, kind 2 removes its
// members; the membership test; and the binding of a set to a variable
// (the combination access node). Installed at library start.
#include <new>

#include "common/values/TypeCodes.h"
#include "vm/interpreter/operators/ItemSetRequests.h"
#include "vm/builtins/combinations/CombinationAccessNode.h"
#include "vm/builtins/combinations/CombinationValues.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The combination set an interface stands for; null for none and for other
// objects.
CCombinationSet* pSetOf(IValueInterface* pInterface) noexcept {
  return dynamic_cast<CCombinationSet*>(pInterface);
}

int nApply(IValueInterface** ppSet, const SItemSetRequest& request, CXError* pError) noexcept {
  CCombinationSet* pTarget = pSetOf(*ppSet);
  CCombinationSet* pItems = pSetOf(request.pItems);
  if ((*ppSet && !pTarget) || (request.pItems && !pItems)) {
    ReportConversionFailure(pError, kTypeCombination, kTypeCombination, kUelItemSetRequest);
    return 0;
  }
  CCombinationValue value(pTarget);  // takes the slot's reference over
  CCombinationValue items;
  items.Share(pItems);
  bool bDone = true;
  if (request.nKind == kItemSetAddItems)
    bDone = bCombinationUnion(value, items, pCombinationTypeOf(value), pError);
  else
    CombinationRemove(value, items);
  *ppSet = value.pDetach();
  return bDone ? 1 : 0;
}

bool bContains(IValueInterface* pSet, IValueInterface* pItems) noexcept {
  CCombinationValue set;
  set.Share(pSetOf(pSet));
  CCombinationValue items;
  items.Share(pSetOf(pItems));
  if ((pSet && set.pSet() == nullptr) || (pItems && items.pSet() == nullptr)) return false;
  return items.bEmpty() || bCombinationContains(set, items);
}

IVariable* pBind(IValueInterface* pSet, IVariable* pVariable, CXError* pError) noexcept {
  CCombinationSet* pMemberSet = pSetOf(pSet);
  if (pSet && !pMemberSet) {
    pSet->Release();
    ReportConversionFailure(pError, kTypeCombination, kTypeCombination, kUelItemSetRequest);
    return nullptr;
  }
  const CCombinationValue taken(pMemberSet);  // the slot's reference, given back on leaving
  CCombinationAccessNode* pNode = CCombinationAccessNode::pCreate(pVariable, pMemberSet);
  if (!pNode) SetVmError(pError, kErrNoMemory);
  return pNode;
}

constexpr SItemSetOperations kOperations{nApply, bContains, pBind};
[[maybe_unused]] const bool gbInstalled = (SetItemSetOperations(&kOperations), true);

}  // namespace

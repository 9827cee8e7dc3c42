#include "vm/variables/collections/PairComparison.h"

#include "vm/types/state/StackEntry.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/collections/CollectionProtocol.h"

bool bCallComparisonOnPairs(ICollectionHost& host, void* pProcedure, const void* pFirst, const void* pSecond,
                            CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept {
  CStackEntry values[2];
  const void* rows[2] = {pFirst, pSecond};
  for (int i = 0; i < 2; ++i) {
    const CObjectSlot slot(const_cast<void*>(rows[i]));
    SetInstanceEntry(&values[i], slot.pInstance(), slot.pNode());
  }
  const bool bOk = host.bCallComparisonOnValues(pProcedure, values[0], values[1], pOut, pContext, pError);
  for (CStackEntry& value : values) value.Clear(pContext);
  return bOk;
}

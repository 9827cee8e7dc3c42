/*
 * Copies elements through a temporary stack value, either appending to the destination or
 * overwriting it by position. Both forms stop at the first failure, and elements written before it
 * stay written. Every element object obtained is released in the same round, whether its copy
 * succeeded or not.
 */
#include "vm/variables/instancevalues/CollectionCopy.h"

#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

constexpr uint32_t kWriteFlags = 3;

// Reads the source element and writes it into the destination element.
bool bCopyElement(CLinkContext& link, IVariable& destination, IVariable& source) noexcept {
  CStackEntry value;
  value.SetEmpty();
  bool b = source.bGetPropriete(&value, link.pContext, link.pError, 0);
  b = b && destination.bSetPropriete(value, link.pContext, link.pError, kWriteFlags);
  // The value is cleared after a failed read or write too, which is why it was set empty before
  // the read.
  value.Clear(link.pContext);
  return b;
}

}  // namespace

int32_t nCopyCollection(CLinkContext& link, ILinkCollection& destination, IIndexedCopyElements& source) noexcept {
  const uint32_t nQuery = destination.nCopyQuery(link);
  if (nQuery == kCollectionNotSupported) return kLinkNotApplicable;
  if (nQuery != 0) return kLinkFailed;
  // The count is taken once, so elements appended during the loop do not lengthen it.
  const int32_t nCount = source.nCount(link);
  if (nCount == -1) return kLinkFailed;
  for (int32_t i = 0; i < nCount; ++i) {
    IVariable* pSource = source.pElementAt(i, link);
    if (!pSource) return kLinkFailed;
    IVariable* pNew = nullptr;
    const bool bDone = destination.nAppendNew(&pNew, link) == 0 && pNew && bCopyElement(link, *pNew, *pSource);
    // A new element can exist although the copy into it failed, so its release does not depend on
    // bDone.
    if (pNew) pNew->Release();
    pSource->Release();
    if (!bDone) return kLinkFailed;
  }
  return kLinkDone;
}

int32_t nCopyCollectionPairwise(CLinkContext& link, IIndexedCopyElements& destination, IIndexedCopyElements& source) noexcept {
  const int32_t nDestination = destination.nCount(link);
  const int32_t nSource = source.nCount(link);
  if (nDestination == -1 || nSource == -1) return kLinkFailed;
  // With 5 destination and 3 source elements, the first three are overwritten and the last two
  // keep their values.
  const int32_t nPairs = nDestination < nSource ? nDestination : nSource;
  for (int32_t i = 0; i < nPairs; ++i) {
    IVariable* pTo = destination.pElementAt(i, link);
    IVariable* pFrom = pTo ? source.pElementAt(i, link) : nullptr;
    const bool bDone = pFrom && bCopyElement(link, *pTo, *pFrom);
    if (pFrom) pFrom->Release();
    if (pTo) pTo->Release();
    if (!bDone) return kLinkFailed;
  }
  return kLinkDone;
}

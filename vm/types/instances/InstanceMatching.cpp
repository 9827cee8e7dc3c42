// Matching values against class instances through the context's rule sets.
#include "vm/types/instances/InstanceMatching.h"

#include <atomic>

#include "vm/types/variablemodel/VariableErrors.h"

namespace {

std::atomic<IInstanceMatching*> gpMatching{nullptr};

const SMatchEntry* pFindEntry(const std::vector<SMatchEntry>& entries, CClassDescription* pDescription,
                              IMatchGathered& gathered) noexcept {
  // List order decides: the first entry whose key and condition both accept is taken, and the
  // condition is asked only after the key has accepted the class.
  for (const SMatchEntry& entry : entries)
    if (entry.pKey->bAcceptsClass(pDescription) && entry.pCondition->bAccepts(gathered)) return &entry;
  return nullptr;
}

// Every rule is tested before any runs.
int32_t nApplyRules(const SMatchEntry& entry, IMatchGathered& gathered, CExecContext* pContext,
                    CXError* pError) noexcept {
  for (IMatchRule* pRule : entry.rules) {
    if (!pRule->bFirstTest(gathered)) return 0;
    if (pRule->bHasSecondTest() && !pRule->bSecondTest(gathered)) return 0;
  }
  // An entry without rules passes both loops and counts as a match. If a run answers 3, say, the
  // result is 0, but the rules before it have already run.
  for (IMatchRule* pRule : entry.rules) {
    const int32_t r = pRule->nRun(gathered, pContext, pError);
    if (r != 1 && r != 2) return 0;
  }
  return 1;
}

int32_t nMatchGathered(CClassDescription* pDescription, IMatchGathered& gathered, IInstanceMatching& matching,
                       CExecContext* pContext, CXError* pError) noexcept {
  if (const SMatchEntry* pEntry = pFindEntry(matching.Entries(pContext), pDescription, gathered))
    return nApplyRules(*pEntry, gathered, pContext, pError);
  const int32_t nOutcome = gathered.nOutcomeWithoutEntry();
  // 2: there is no rule set to run, so nothing matched.
  if (nOutcome != 1 && nOutcome != 2) SetVmError(pError, kErrNoMatch);
  return 0;
}

}  // namespace

void SetInstanceMatching(IInstanceMatching* pMatching) noexcept { gpMatching.store(pMatching); }

int32_t nMatchInstance(CClassDescription* pDescription, const CStackEntry& value, CExecContext* pContext,
                       CXError* pError, uint32_t nFlags) noexcept {
  // Loaded once, so the visit and the list of entries come from the same object even if another
  // one is installed meanwhile.
  IInstanceMatching* pMatching = gpMatching.load();
  if (!(nFlags & kMatchAsked) || !pMatching) {
    SetVmError(pError, kErrNoMatch);
    return 0;
  }
  IMatchGathered* pGathered = nullptr;
  // Flags 3 give the visitor mode 2 and flags 1 give it mode 0; flags 2 were refused above, as bit
  // 0 is clear.
  const int32_t nVisit = pMatching->nVisit(value, nFlags & kMatchMode, pContext, pError, &pGathered);
  int32_t nAnswer = 0;
  if (nVisit == kVisitMatched) {
    nAnswer = 1;
  } else if (nVisit == kVisitGoOn && pGathered) {
    nAnswer = nMatchGathered(pDescription, *pGathered, *pMatching, pContext, pError);
  } else if (nVisit != kVisitNoMatch) {
    // Reached by an unlisted visitor answer, and by kVisitGoOn when nothing was gathered.
    // kVisitNoMatch returns 0 with no error set here.
    SetVmError(pError, kErrNoMatch);
  }
  // Released whatever the visitor answered, and only after the rules that use the object are done
  // with it.
  if (pGathered) pGathered->Release();
  return nAnswer;
}

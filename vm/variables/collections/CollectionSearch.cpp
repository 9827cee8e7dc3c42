/*
 * Cuts a criteria text into ordered names, splits an optional start position off the search
 * values, and seeks or sorts elements known only by their count and comparison callbacks.
 * nSeekMember is the outer step for a member: it fetches the remembered position, lets bRunSeek
 * choose the search, then stores the new position and the result. Positions are 0-based throughout
 * and become 1-based only in the stack result. A failed comparison raises a flag shared by the
 * callbacks, and the run then answers false whatever position or order it reached.
 */
#include "vm/variables/collections/CollectionSearch.h"

#include "common/strings/CRefString.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/EntryValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/ArraySearch.h"
#include "vm/variables/arrays/QuickSort.h"
#include "vm/variables/collections/ListAdapter.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/VariableErrors.h"

// A sign counts only before the first character of a name, so "+A;-B-C;;D" gives A ascending, B-C
// descending and D ascending. Spaces are kept as part of the name.
bool ParseCriteria(std::u16string_view text, std::vector<SCriterion>* pOut) noexcept {
  try {
    pOut->clear();
    SCriterion current;
    bool bInName = false;
    // The reset also happens when no name was read, so in "-;A" the descending sign does not carry
    // over to A.
    auto finish = [&] {
      if (bInName) pOut->push_back(current);
      current = SCriterion();
      bInName = false;
    };
    for (char16_t c : text) {
      if (c == u';') {
        finish();
      } else if (!bInName && c == u'+') {
        current.bAscending = true;
      } else if (!bInName && c == u'-') {
        current.bAscending = false;
      } else {
        current.name += c;
        bInName = true;
      }
    }
    // The last name has no ";" behind it and is stored here; after a trailing ";" this adds
    // nothing.
    finish();
    return true;
  } catch (...) {
    return false;
  }
}

// With 2 criteria, 2 values leave *pnStart at -1 and a third value of 5 makes it 4. A third value
// of 0 gives -1, the same as no start. The error names the nearest accepted count: 2 when there
// are too few values, 3 when too many.
bool bSplitSearchValues(size_t nCriteria, const CStackEntry* pValues, uint32_t nValues, int32_t* pnStart,
                        CExecContext* pContext, CXError* pError) noexcept {
  *pnStart = -1;
  if (nValues < nCriteria) {
    SetVmError(pError, kErrSearchValueCount, uint32_t(nCriteria));
    return false;
  }
  if (nValues > nCriteria + 1) {
    SetVmError(pError, kErrSearchValueCount, uint32_t(nCriteria + 1));
    return false;
  }
  if (nValues == nCriteria) return true;
  int32_t n = 0;
  const bool bNumber = bEntryInt32(pValues[nCriteria], &n, pContext);
  if (!bNumber) {
    SetVmError(pError, kErrSearchStart);
    return false;
  }
  *pnStart = n - 1;
  return true;
}

namespace {

// Linear search from a 0-based position, forward or backward.
int32_t nLinear(ISeekElements& elements, int32_t nFrom, bool bForward, int32_t nCount, bool* pbFailed) noexcept {
  // A start outside 0 to nCount - 1 ends the loop before any comparison, which answers -1 without
  // a failure.
  for (int32_t i = nFrom; i >= 0 && i < nCount; i += bForward ? 1 : -1) {
    // A failed read can also answer 0, so a match counts only while the flag is clear.
    if (elements.nCompareWithValues(i, pbFailed) == 0 && !*pbFailed) return i;
    if (*pbFailed) return -1;
  }
  return -1;
}

// The halving search works on records; here a record is one byte of a
// stand-in block, so its address minus the base is the position.
int32_t nHalving(ISeekElements& elements, int32_t nCount, bool bCheck, bool* pbUnsorted, bool* pbFailed) {
  // The extra byte keeps the base pointer non-null when the collection is empty. The bytes'
  // contents are never read here; only their addresses matter.
  std::vector<uint8_t> positions(size_t(nCount) + 1);
  const uint8_t* pBase = positions.data();
  // Once a read has failed, both callbacks answer 0 without touching the elements, so the search
  // runs out quickly; bRunSeek then discards its position.
  return nHalvingSearch(
      pBase, size_t(nCount), 1,
      [&](const uint8_t* p) { return *pbFailed ? 0 : elements.nCompareWithValues(int32_t(p - pBase), pbFailed); },
      bCheck,
      [&](const uint8_t* a, const uint8_t* b) {
        return *pbFailed ? 0 : elements.nCompareElements(int32_t(a - pBase), int32_t(b - pBase), pbFailed);
      },
      pbUnsorted);
}

}  // namespace

bool bRunSeek(ISeekElements& elements, int32_t nMode, int32_t nStart, const int32_t* pRemembered,
              const char16_t* pszWhere, int32_t* pnFound, CXError* pError) noexcept {
  *pnFound = -1;
  // Checked before the elements are counted. A remembered -1 is still a memory entry and passes:
  // mode 3 then starts at 0, while mode 4 starts at -2 and finds nothing.
  if ((nMode == kSeekForwardNext || nMode == kSeekBackwardPrevious) && nStart < 0 && !pRemembered) {
    SetVmError(pError, kErrNoRememberedPosition, pszWhere ? pszWhere : u"");
    return false;
  }
  const int32_t nCount = elements.nCount();
  if (nCount < 0) return false;
  const int32_t nRemembered = pRemembered ? *pRemembered : -1;
  bool bFailed = false;
  try {
    switch (nMode) {
      case kSeekHalvingChecked:
      case kSeekHalving: {
        bool bUnsorted = false;
        *pnFound = nHalving(elements, nCount, nMode == kSeekHalvingChecked, &bUnsorted, &bFailed);
        // A failed read takes precedence, so the error it left is not replaced by the unsorted
        // one.
        if (bUnsorted && !bFailed) {
          SetVmError(pError, kErrSearchUnsorted);
          return false;
        }
        break;
      }
      case kSeekForward: *pnFound = nLinear(elements, nStart < 0 ? 0 : nStart, true, nCount, &bFailed); break;
      case kSeekForwardNext:
        *pnFound = nLinear(elements, nStart >= 0 ? nStart : nRemembered + 1, true, nCount, &bFailed);
        break;
      case kSeekBackwardPrevious:
        *pnFound = nLinear(elements, nStart >= 0 ? nStart : nRemembered - 1, false, nCount, &bFailed);
        break;
      case kSeekBackward:
        *pnFound = nLinear(elements, nStart >= 0 ? nStart : nCount - 1, false, nCount, &bFailed);
        break;
      default: return false;
    }
  } catch (...) {
    return false;
  }
  // Callers never see a position that was reached with failed comparisons.
  if (bFailed) *pnFound = -1;
  return !bFailed;
}

// Sorts positions, not records: the addresses in the byte block stand for element numbers, and the
// bytes themselves are never swapped. Only bExchange moves anything, so after an exchange the same
// address denotes the element now at that place. A failure midway leaves the exchanges already
// made.
bool bRunSort(ISortElements& elements) noexcept {
  const int32_t nCount = elements.nCount();
  if (nCount < 0) return false;
  bool bFailed = false;
  try {
    std::vector<uint8_t> positions(size_t(nCount) + 1);
    uint8_t* pBase = positions.data();
    QuickSortRecords(
        pBase, size_t(nCount), size_t(1),
        [&](const uint8_t* a, const uint8_t* b) {
          return bFailed ? 0 : elements.nCompareElements(int32_t(a - pBase), int32_t(b - pBase), &bFailed);
        },
        [&](uint8_t* a, uint8_t* b) {
          if (!bFailed && !elements.bExchange(int32_t(a - pBase), int32_t(b - pBase))) bFailed = true;
        });
  } catch (...) {
    return false;
  }
  return !bFailed;
}

int32_t nCompareCriterionValues(const CStackEntry& a, const CStackEntry& b, uint32_t nOptions) noexcept {
  int32_t nResult = 0;
  uint32_t nReport = 0;
  nComparaisonEx(a.pValue(), a.nCode(), b.pValue(), b.nCode(), &nResult, nOptions & kCriteriaOptionMask, &nReport);
  return nResult;
}

int32_t CProcedureOrder::nCount() noexcept { return m_reader.nCount(); }

// The result entry is emptied first so that it can be cleared on every path, even when an element
// gives no instance and the procedure is not called. Both elements stay held until the comparison
// is over.
int32_t CProcedureOrder::nCompareElements(int32_t i, int32_t j, bool* pbFailed) noexcept {
  IElement* pA = m_reader.pElementAt(i, m_pContext, m_pError);
  IElement* pB = m_reader.pElementAt(j, m_pContext, m_pError);
  CInstance* pFirst = pElementInstance(pA);
  CInstance* pSecond = pElementInstance(pB);
  CStackEntry result;
  result.SetEmpty();
  int32_t n = 0;
  bool bDone = pFirst && pSecond &&
               m_host.bCallComparison(m_request.pProcedure, pFirst, pSecond, &result, m_pContext, m_pError);
  if (bDone && !bEntryInt32(result, &n, m_pContext)) {
    SetVmError(m_pError, kErrCompareResult, m_request.pszText ? m_request.pszText : u"");
    bDone = false;
  }
  result.Clear(m_pContext);
  if (pA) pA->Release();
  if (pB) pB->Release();
  if (!bDone) *pbFailed = true;
  return n;
}

// Error 2322 is set only for the second argument; a missing argument or a mode that is not an
// integer answers false with no error from here.
bool bSeekModeAndText(const CStackEntry* pArguments, uint32_t nArguments, int32_t* pnMode, CRefString* pText,
                      CExecContext* pContext, CXError* pError) noexcept {
  if (nArguments < 2 || !bEntryInt32(pArguments[0], pnMode, pContext)) return false;
  if (pArguments[1].nToRefString(pText, 0) != 0) {
    SetVmError(pError, kErrCriteriaNotText);
    return false;
  }
  return true;
}

uint32_t nSeekMember(ISeekElements& elements, const CCollectionMember& member, int32_t nMode, int32_t nStart,
                     uintptr_t nMemoryKey, CStackEntry* pResult, CExecContext* pContext, CXError* pError) noexcept {
  // The member named as "class.member" in the error of a missing position.
  std::u16string where;
  try {
    if (member.m_pOwner && member.m_pOwner->pszName()) where = member.m_pOwner->pszName();
    where += u'.';
    where += member.m_name;
  } catch (...) {
    return kCollectionFailed;
  }
  ICollectionHost* pHost = pCollectionHost();
  int32_t* pMemory = nMemoryKey && pHost ? pHost->pFindSearchMemory(nMemoryKey, pContext) : nullptr;
  int32_t nFound = -1;
  if (!bRunSeek(elements, nMode, nStart, pMemory, where.c_str(), &nFound, pError)) return kCollectionFailed;
  // Reached only after a successful run, so a failed seek keeps the old position. A search that
  // finds nothing stores -1, which makes the next mode 3 seek begin again at the first element.
  if (pMemory) *pMemory = nFound;
  // Position 4 is answered as 5. "Not found" stays -1, since adding 1 would turn it into 0.
  if (pResult) pResult->SetInt32(nFound < 0 ? -1 : nFound + 1);
  return kCollectionDone;
}

// Sorting an associative array: the live entries' indexes are sorted and
// become the new insertion order; keys, values and entry indexes stay.
// Equal elements keep their previous order (the position decides).
#include <numeric>
#include <type_traits>

#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/variables/arrays/QuickSort.h"
#include "vm/variables/arrays/RowComparison.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/assocarrays/AssociativeCriteria.h"
#include "vm/variables/assocarrays/AssociativeErrors.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/variables/collections/CollectionSearch.h"
#include "vm/variables/collections/EntryValues.h"
#include "vm/variables/collections/PairComparison.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Sorts a list of entry numbers by the rows' sorter: its work stays bounded
// on equal elements and within the list whatever the comparison answers.
template <class Compare>
void SortPositions(std::vector<int32_t>& list, Compare compare) {
  // The sorter handles raw 4-byte records, so the numbers are loaded and stored through bytes here
  // and the caller's comparison sees plain integers.
  QuickSortRecords(
      reinterpret_cast<uint8_t*>(list.data()), list.size(), std::integral_constant<size_t, sizeof(int32_t)>(),
      [&](const uint8_t* a, const uint8_t* b) { return compare(LoadStorage<int32_t>(a), LoadStorage<int32_t>(b)); },
      [](uint8_t* a, uint8_t* b) {
        const int32_t n = LoadStorage<int32_t>(a);
        StoreStorage(a, LoadStorage<int32_t>(b));
        StoreStorage(b, n);
      });
}

// Works on a snapshot of the live entries' indexes taken at construction. Sorting permutes
// positions within that snapshot and only Reorder changes the array, so an abandoned sort leaves
// it untouched.
class CAssociativeSorter {
 public:
  CAssociativeSorter(CAssociativeArray& array, bool bAscending, uint32_t nOptions, CExecContext* pContext) noexcept
      : m_array(array), m_bAscending(bAscending), m_order(array.LiveEntriesInOrder()) {
    m_valueContext.pType = &array.ElementType();
    m_valueContext.bBinaryMode = bBinaryTextMode(pContext);
    m_valueContext.nOptions = nOptions;
    // The direction is part of the comparison chosen here, so nCompareValues must not negate its
    // result. nCompareKeys uses one comparison for both directions and does negate.
    m_pfnValues = pSelectScalarComparison(array.ElementType(), bAscending ? 0 : 1);
  }

  // Without a scalar comparison for the element type, values count as equal, and the keys or the
  // position decide.
  int32_t nCompareValues(int32_t a, int32_t b) const noexcept {
    return m_pfnValues ? m_pfnValues(m_array.pEntry(a)->pSlot(), m_array.pEntry(b)->pSlot(), m_valueContext) : 0;
  }
  int32_t nCompareKeys(int32_t a, int32_t b) const noexcept {
    const CTypedValue& left = *m_array.pEntry(a)->pKey();
    const CTypedValue& right = *m_array.pEntry(b)->pKey();
    int32_t nOrder = 0;
    uint32_t nReport = 0;
    nComparaisonEx(left.pData(), left.nType(), right.pData(), right.nType(), &nOrder, 0, &nReport);
    return m_bAscending ? nOrder : -nOrder;
  }

  // Sorts by the comparison, ties broken by the current position.
  template <class Compare>
  void Sort(Compare compare) {
    Reorder(SortedPositions(compare));
  }

  // Sorts by a comparison that may be inconsistent or fail (the
  // application's procedure): after a failure the order is left as it was.
  template <class Compare>
  bool bSortChecked(Compare compare) {
    bool bFailed = false;
    // After the first failure the comparison is not called again. The remaining pairs get 0, which
    // lets their positions order them until the sort ends, and the outcome is then dropped.
    std::vector<int32_t> positions = SortedPositions([&](int32_t a, int32_t b) {
      int32_t n = 0;
      if (!bFailed && !compare(a, b, &n)) bFailed = true;
      return bFailed ? 0 : n;
    });
    if (!bFailed) Reorder(positions);
    return !bFailed;
  }

 private:
  // The positions of the current order, sorted by the comparison of their
  // entries; equal entries keep their order.
  template <class Compare>
  std::vector<int32_t> SortedPositions(Compare compare) {
    // Positions are sorted rather than entry indexes, because an index says nothing about the
    // current order. With m_order {7, 2, 5}, where 2 sorts first and 7 equals 5, positions {0, 1,
    // 2} become {1, 0, 2}, which Reorder turns into {2, 7, 5}. Breaking the tie by index would
    // have put 5 before 7.
    std::vector<int32_t> positions(m_order.size());
    std::iota(positions.begin(), positions.end(), 0);
    SortPositions(positions, [&](int32_t p, int32_t q) {
      const int32_t n = compare(m_order[size_t(p)], m_order[size_t(q)]);
      return n != 0 ? n : p < q ? -1 : int32_t(p > q);
    });
    return positions;
  }
  void Reorder(const std::vector<int32_t>& positions) {
    std::vector<int32_t> sorted;
    sorted.reserve(m_order.size());
    for (int32_t p : positions) sorted.push_back(m_order[size_t(p)]);
    m_array.Reorder(sorted);
  }

  CAssociativeArray& m_array;
  bool m_bAscending;
  // Must stay unchanged until Reorder has run, since the sorted positions index into it.
  std::vector<int32_t> m_order;
  SCompareContext m_valueContext;
  PFN_ROW_COMPARE m_pfnValues = nullptr;
};

// Calls the application's procedure through the interpreter's collection
// host with the two element instances (reference pairs with their nodes); a
// missing instance comes after every present one.
bool bCompareByProcedure(const SSortRequest& request, const CValueType& elementType, const uint8_t* pFirst,
                         const uint8_t* pSecond, int32_t* pnResult, CExecContext* pContext, CXError* pError) {
  auto* a = LoadStorage<CInstance*>(pFirst);
  auto* b = LoadStorage<CInstance*>(pSecond);
  // Missing instances do not reach the procedure: null against present gives 1 - 0 = 1, the
  // reverse gives -1, and two nulls give 0.
  if (!a || !b) {
    *pnResult = int32_t(a == nullptr) - int32_t(b == nullptr);
    return true;
  }
  CStackEntry result;
  result.SetEmpty();
  // Dereferenced without a test: nSortByProcedure has already refused to sort when there is no
  // host.
  ICollectionHost& host = *pCollectionHost();
  bool bOk = bIsObjectSlotType(elementType)
                 ? bCallComparisonOnPairs(host, request.pProcedure, pFirst, pSecond, &result, pContext, pError)
                 : host.bCallComparison(request.pProcedure, a, b, &result, pContext, pError);
  // A procedure that ran but whose result cannot be read as a 32-bit integer counts as failed,
  // which makes bSortChecked keep the old order. The result entry is cleared on both paths.
  if (bOk && !bEntryInt32(result, pnResult, pContext)) {
    SetVmError(pError, kErrCompareResult, request.pszText ? request.pszText : u"");
    bOk = false;
  }
  result.Clear(pContext);
  return bOk;
}

bool bElementsComparable(const CAssociativeArray& array) {
  // Bit 0x100 is dropped from the code first, so 0x113 is tested as 0x13.
  const uint16_t nCode = array.ElementType().nCode() & 0xfeff;
  return bCanCompareEx(nCode, nCode, 0) != 0;
}

}  // namespace

bool CAssociativeArray::bSortByValue(bool bAscending, uint32_t nOptions, CExecContext* pContext,
                                     CXError* pError) noexcept {
  // Tested before the count, so an element type that cannot be compared is an error even for an
  // empty array.
  if (!bElementsComparable(*this)) {
    SetAssocError(pError, kErrAssocNotComparable);
    return false;
  }
  if (m_nCount < 2) return true;
  CAssociativeSorter sorter(*this, bAscending, nOptions, pContext);
  // Equal values fall back to the keys, in the same direction, and equal keys to the previous
  // position.
  sorter.Sort([&](int32_t a, int32_t b) {
    const int32_t n = sorter.nCompareValues(a, b);
    return n != 0 ? n : sorter.nCompareKeys(a, b);
  });
  return true;
}

bool CAssociativeArray::bSortByKey(bool bAscending, uint32_t nOptions, CExecContext* pContext) noexcept {
  if (m_nCount < 2) return true;
  // Values are only a tie-break for equal keys here, so an element type that cannot be compared
  // does not prevent the sort, unlike in bSortByValue.
  const bool bValuesToo = bElementsComparable(*this);
  CAssociativeSorter sorter(*this, bAscending, nOptions, pContext);
  sorter.Sort([&](int32_t a, int32_t b) {
    const int32_t n = sorter.nCompareKeys(a, b);
    return n != 0 || !bValuesToo ? n : sorter.nCompareValues(a, b);
  });
  return true;
}

uint32_t CAssociativeArray::nSortByProcedure(const SSortRequest& request, CExecContext* pContext,
                                             CXError* pError) noexcept {
  // The only call path to an application procedure takes two instances.
  if (RowLayoutOf(m_elementType.nCode()) != ERowLayout::kInstance || !pCollectionHost())
    return kCollectionNotSupported;
  if (m_nCount < 2) return kCollectionDone;
  try {
    // The direction passed has no effect on this path: neither nCompareValues nor nCompareKeys is
    // called, and the procedure's answer decides.
    CAssociativeSorter sorter(*this, true, request.nOptions, pContext);
    return sorter.bSortChecked([&](int32_t a, int32_t b, int32_t* pn) {
      return bCompareByProcedure(request, m_elementType, pEntry(a)->pSlot(), pEntry(b)->pSlot(), pn,
                                 pContext, pError);
    }) ? kCollectionDone : kCollectionFailed;
  } catch (...) {
    SetAssocError(pError, kErrAssocNoMemory);
    return kCollectionFailed;
  }
}

uint32_t CAssociativeArray::nSortByCriteria(const char16_t* pszCriteria, uint32_t nOptions, CExecContext* pContext,
                                            CXError* pError) noexcept {
  const PFN_ParseMemberCriteria pfnParse = pMemberCriteriaParser();
  if (!pfnParse) return kCollectionNotSupported;
  std::vector<SCriterion> fields;
  std::vector<SSortCriterion> criteria;
  if (!ParseCriteria(pszCriteria ? pszCriteria : u"", &fields)) {
    SetAssocError(pError, kErrAssocNoMemory);
    return kCollectionFailed;
  }
  // The criteria are parsed even for fewer than two elements, so a parse failure is reported
  // whatever the array holds.
  switch (pfnParse(pContext, m_elementType, fields, &criteria, nOptions, pError)) {
    case kCriteriaParseFailed: return kCollectionFailed;
    case kCriteriaGiven:
    case kCriteriaProcedure: break;
    default: return kCollectionNotSupported;
  }
  if (m_nCount < 2 || criteria.empty()) return kCollectionDone;
  SCompareContext context;
  context.pType = &m_elementType;
  context.bBinaryMode = bBinaryTextMode(pContext);
  context.nOptions = nOptions;
  // Receives the criteria by pointer, so the vector has to stay alive and unchanged until the sort
  // is over.
  const PFN_ROW_COMPARE pfnCompare =
      pSelectCriterionComparison(m_elementType.nCode(), criteria.data(), uint32_t(criteria.size()), &context);
  try {
    CAssociativeSorter sorter(*this, true, nOptions, pContext);
    // There is no key tie-break here: elements equal under the criteria keep their previous order.
    sorter.Sort([&](int32_t a, int32_t b) { return pfnCompare(pEntry(a)->pSlot(), pEntry(b)->pSlot(), context); });
  } catch (...) {
    SetAssocError(pError, kErrAssocNoMemory);
    return kCollectionFailed;
  }
  return kCollectionDone;
}

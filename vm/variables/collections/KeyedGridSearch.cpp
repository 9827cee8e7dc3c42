// Search and sort of two-key members by column keys: a row is compared on
// the values of its cells in the named columns.
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionSearch.h"
#include "vm/variables/collections/CriteriaCompare.h"
#include "vm/variables/collections/EntryValues.h"
#include "vm/variables/collections/GridAdapter.h"
#include "vm/variables/collections/ListAdapter.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// One column to compare on: the key its cells are found by, and the direction wanted for it. Order
// in the vector is the order the columns are handed to the comparison.
struct SColumn {
  CTypedValue key;  // a text for a criteria name, a 32-bit integer for a column number
  bool bAscending = true;
};

// The rows of a keyed grid compared on the cells of the given columns.
class CColumnCriteria final : public ISeekElements, public ISortElements {
 public:
  // Keeps the adapter, context and error by reference or pointer, so an object of this class must
  // not outlive the call that made it. Only the columns are owned, moved in by the caller.
  CColumnCriteria(CKeyedGridAdapter& adapter, std::vector<SColumn> columns, uint32_t nOptions,
                  CExecContext* pContext, CXError* pError) noexcept
      : m_adapter(adapter), m_columns(std::move(columns)), m_nOptions(nOptions), m_pContext(pContext),
        m_pError(pError) {}
  // The array is not copied: it must stay alive for the whole search. Needed before
  // nCompareWithValues; the sorts leave it null.
  void SetSearchValues(const CStackEntry* pValues) noexcept { m_pValues = pValues; }
  // The criterion value reader the comparisons use.
  auto CellRead() noexcept {
    return [this](int32_t i, size_t k, CStackEntry* pOut) { return bReadCell(i, k, pOut); };
  }

  int32_t nCount() noexcept override { return m_adapter.nCount(); }
  // Measures row i against the search values. Both row arguments are i because the other side
  // comes from m_pValues.
  int32_t nCompareWithValues(int32_t i, bool* pbFailed) noexcept override {
    return nCompareOnCriteria(m_columns, m_pValues, i, i, m_nOptions, m_pContext, pbFailed, CellRead());
  }
  // The null values pointer makes this a comparison of row i with row j, cell by cell.
  int32_t nCompareElements(int32_t i, int32_t j, bool* pbFailed) noexcept override {
    return nCompareOnCriteria(m_columns, nullptr, i, j, m_nOptions, m_pContext, pbFailed, CellRead());
  }
  // Exchanges whole rows, so the cells of columns that take no part in the sort travel with their
  // row.
  bool bExchange(int32_t i, int32_t j) noexcept override { return m_adapter.bSwapRows(i, j, m_pContext, m_pError); }

 private:
  // The value of the instance in the cell (row i + 1, column key k).
  bool bReadCell(int32_t i, size_t k, CStackEntry* pOut) noexcept {
    // Rows are counted from 0 by the search and sort but keyed from 1 in the grid: i = 0 reads the
    // row with key 1. The column key is used exactly as stored.
    CTypedValue row;
    row.SetInt32(i + 1);
    CCallBlock block(m_pContext);
    // pElementToInstance consumes the element's reference, so just the variable is left to release
    // below.
    IVariable* pCell = pElementToInstance(m_adapter.pSource()->pElementByKeys(row, m_columns[k].key, &block, m_pError));
    // Emptied before the read, so a cell that is not found leaves an empty entry and not the value
    // of the previous row.
    pOut->SetEmpty();
    const bool b = pCell && pCell->bGetPropriete(pOut, m_pContext, m_pError, 0);
    if (pCell) pCell->Release();
    return b;
  }

  CKeyedGridAdapter& m_adapter;
  std::vector<SColumn> m_columns;
  uint32_t m_nOptions;
  CExecContext* m_pContext;
  CXError* m_pError;
  const CStackEntry* m_pValues = nullptr;
};

// The criteria names as text column keys; false without memory.
bool bColumnsFromText(const char16_t* pszText, std::vector<SColumn>* pOut) noexcept {
  std::vector<SCriterion> criteria;
  if (!ParseCriteria(pszText ? pszText : u"", &criteria)) return false;
  // Copying a name or growing the vector can throw, and the function is noexcept, so the exception
  // ends here as false. Columns already added stay in pOut; the callers drop the vector on false.
  try {
    for (const SCriterion& c : criteria) {
      SColumn column;
      column.key.SetString(c.name.c_str());
      column.bAscending = c.bAscending;
      pOut->push_back(column);
    }
  } catch (...) {
    return false;
  }
  return true;
}

uint32_t nSort(CColumnCriteria& criteria) noexcept { return bRunSort(criteria) ? kCollectionDone : kCollectionFailed; }

}  // namespace

// Arguments 0 and 1 give the mode and the criteria text; the search values start at argument 2.
// With two criteria names and five arguments, three entries are left for bSplitSearchValues to
// divide into values and start.
uint32_t CKeyedGridAdapter::nSeek(CStackEntry* pArguments, uint32_t nArguments, CStackEntry* pResult,
                                  CExecContext* pContext, CXError* pError) noexcept {
  if (!m_pReader) return kCollectionNotSupported;
  // Set before anything can fail, so a failed seek leaves -1 in the result.
  if (pResult) pResult->SetInt32(-1);
  int32_t nMode = 0;
  CRefString text;
  if (!bSeekModeAndText(pArguments, nArguments, &nMode, &text, pContext, pError)) return kCollectionFailed;
  std::vector<SColumn> columns;
  if (!bColumnsFromText(text.pszGet(), &columns)) return kCollectionFailed;
  int32_t nStart = -1;
  // Has to come before the columns are moved into the criteria object, since it needs their
  // number.
  if (!bSplitSearchValues(columns.size(), pArguments + 2, nArguments - 2, &nStart, pContext, pError))
    return kCollectionFailed;
  // A seek has no sort request to take options from and passes 0.
  CColumnCriteria criteria(*this, std::move(columns), 0, pContext, pError);
  criteria.SetSearchValues(pArguments + 2);
  return nSeekMember(criteria, m_member, nMode, nStart, nRememberedSearchKey(), pResult, pContext, pError);
}

// Sorts on a single column. The number goes into the key unchanged, with no shift from 0-based to
// 1-based as there is for rows.
uint32_t CKeyedGridAdapter::nSortByColumn(const SSortRequest& request, CExecContext* pContext,
                                          CXError* pError) noexcept {
  std::vector<SColumn> columns;
  try {
    columns.resize(1);
  } catch (...) {
    return kCollectionFailed;
  }
  columns[0].key.SetInt32(request.nColumn);
  columns[0].bAscending = request.bAscending;
  CColumnCriteria criteria(*this, std::move(columns), request.nOptions, pContext, pError);
  return nSort(criteria);
}

uint32_t CKeyedGridAdapter::nSortByCriteria(const SSortRequest& request, CExecContext* pContext,
                                            CXError* pError) noexcept {
  std::vector<SColumn> columns;
  if (!bColumnsFromText(request.pszText, &columns)) return kCollectionFailed;
  CColumnCriteria criteria(*this, std::move(columns), request.nOptions, pContext, pError);
  return nSort(criteria);
}

// Uses no column keys: the order comes from the procedure in the request, which reads elements
// through m_pReader. The exchange still goes through bSwapRows, so rows move whole here too. swap
// is declared before order so that it is still alive when order is destroyed.
uint32_t CKeyedGridAdapter::nSortWithProcedure(const SSortRequest& request, CExecContext* pContext,
                                               CXError* pError) noexcept {
  ICollectionHost* pHost = pCollectionHost();
  if (!m_pReader || !pHost) return kCollectionNotSupported;
  CExchangeBy swap([&](int32_t i, int32_t j) { return bSwapRows(i, j, pContext, pError); });
  CProcedureOrder order(*m_pReader, *pHost, request, swap, pContext, pError);
  return bRunSort(order) ? kCollectionDone : kCollectionFailed;
}

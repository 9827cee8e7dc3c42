#include "vm/builtins/propertynodes/ControlRows.h"

#include <cstddef>
#include <new>
#include <vector>

#include "common/component/CompanionReferences.h"
#include "common/component/LanguageCompanion.h"
#include "common/rowsource/ListContent.h"
#include "vm/builtins/propertynodes/AccessNodes.h"
#include "vm/builtins/propertynodes/LanguageTarget.h"
#include "vm/interpreter/loops/RowLoops.h"
#include "vm/types/state/StackEntry.h"

namespace {

class CControlRowWalk final : public IRowEnumerator, public IRowControl {
 public:
  CControlRowWalk(void* pElement, IListContent* pRows, bool bSelected) noexcept
      : m_pElement(pElement), m_pRows(pRows), m_bSelected(bSelected) {
    HoldControlElement(m_pElement);
  }

  bool bFirst(int32_t* pnRow) noexcept override {
    m_nAt = 0;
    m_nGiven = 0;
    if (m_bSelected) TakeSelection();
    else BeginControlWalk();
    return bAt(pnRow);
  }
  bool bNext(int32_t* pnRow) noexcept override {
    ++m_nAt;
    if (!m_bSelected) m_bOnRow = m_bOnRow && m_pRows->nMove(kMoveNext) != 0;
    return bAt(pnRow);
  }
  int32_t nCount() noexcept override {
    return m_pElement ? (m_bSelected ? int32_t(m_selection.size()) : m_pRows->nRowCount()) : 0;
  }
  // The row of the walk's n-th element when it is the current one, else 0.
  int32_t nValueAt(int32_t nPosition) noexcept override {
    return nPosition > 0 && nPosition == m_nGiven ? m_nCurrent : 0;
  }
  void Finish(int32_t) noexcept override {}
  IRowControl* pControl() noexcept override { return m_pElement ? this : nullptr; }
  void Destroy() noexcept override { delete this; }
  // The language's row, from 1 (-1: none).
  void SetCurrentRow(int32_t nRow) noexcept override {
    if (m_pElement) m_pRows->SetCurrentRow(nRow > 0 ? nRow - 1 : -1);
  }
  void Release() noexcept override {
    EndControlWalk();
    ReleaseControlElement(m_pElement);
    m_pElement = nullptr;
  }

 private:
  ~CControlRowWalk() { Release(); }

  // Every row is walked by the control's own enumeration, which reads a
  // browsing list's records in its order to the last one, gives the
  // control's rows and current row back when it ends, and lets a walk
  // nested in another give the outer one back.
  void BeginControlWalk() noexcept {
    if (!m_pElement) return;
    EndControlWalk();
    m_bWalking = true;
    m_bOnRow = m_pRows->nMove(kMoveFirst) != 0;
  }
  void EndControlWalk() noexcept {
    if (m_bWalking && m_pElement) m_pRows->nMove(kMoveEndOfWalk);
    m_bWalking = m_bOnRow = false;
  }
  void TakeSelection() noexcept {
    m_selection.clear();
    try {
      for (int32_t nRank = 0;; ++nRank) {
        const int32_t nRow = m_pRows->nSelectedRow(nRank);
        if (nRow < 0) break;
        m_selection.push_back(nRow);
      }
    } catch (...) {
      // Without memory the walk takes the rows kept so far.
    }
  }
  // Moves on from the current element to the next one the control still
  // has; false when there is none.
  bool bAt(int32_t* pnRow) noexcept {
    if (!m_pElement) return false;
    if (m_bSelected) {
      const int32_t nRows = m_pRows->nRowCount();
      while (m_nAt < m_selection.size() && m_selection[m_nAt] >= nRows) ++m_nAt;
    }
    const bool bFound = m_bSelected ? m_nAt < m_selection.size() : m_bOnRow;
    if (!bFound) return false;
    m_nCurrent = (m_bSelected ? m_selection[m_nAt] : int32_t(m_nAt)) + 1;
    ++m_nGiven;
    *pnRow = m_nCurrent;
    return true;
  }

  void* m_pElement;
  IListContent* m_pRows;
  bool m_bSelected;
  bool m_bWalking = false;  // the control's enumeration was begun
  bool m_bOnRow = false;    // and stands on a row
  std::vector<int32_t> m_selection;
  std::size_t m_nAt = 0;  // the control's row, or the rank in the selection
  int32_t m_nGiven = 0;    // the elements given so far
  int32_t m_nCurrent = 0;  // the current element's row, from 1
};

}  // namespace

IRowEnumerator* pNewControlRowWalk(void* pElement, bool bSelected) noexcept {
  IListContent* pRows = pElement ? static_cast<ILanguageCompanion*>(pElement)->pListContent() : nullptr;
  return pRows ? new (std::nothrow) CControlRowWalk(pElement, pRows, bSelected) : nullptr;
}

namespace {

// The whole object a node in the slot stands for, null for anything else.
ILanguageTarget* pRowTarget(const CStackEntry& slot) noexcept {
  IVariable* pVariable = slot.pValueObjectOrNull();
  if (!pVariable) pVariable = slot.pReferencedObjectOrNull();
  CAccessNode* pNode = pVariable ? CAccessNode::pFrom(pVariable) : nullptr;
  return pNode ? pNode->pGetTargetIfWhole() : nullptr;
}

bool bSlotHoldsControl(const CStackEntry& slot) noexcept { return pRowTarget(slot) != nullptr; }

IRowEnumerator* pNewRowsOfSlot(const CStackEntry& slot, bool bSelected) noexcept {
  ILanguageTarget* pTarget = pRowTarget(slot);
  return pTarget ? pTarget->pNewRowEnumerator(bSelected) : nullptr;
}

constexpr SRowSources kRowSources{bSlotHoldsControl, pNewRowsOfSlot};

__attribute__((constructor)) void InstallControlRowSources() { InstallRowSources(&kRowSources); }

}  // namespace

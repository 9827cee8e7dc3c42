/*
 * Steps through a control's rows by way of its enumerator and closes itself as soon as no row is
 * found. A null m_pEnumerator is the closed state, which the public methods check first, so
 * stepping after the end answers kStepOver.
 */
#include "vm/interpreter/loops/RowIterator.h"

#include "vm/interpreter/loops/ForEachIterator.h"
#include "vm/types/state/StackEntry.h"

namespace {

constexpr int32_t kNoRow = -1;
// The close codes of a walk that ended and of one that had no row.
constexpr int32_t kEndedCode = 0;
constexpr int32_t kEmptyCode = 1;

}  // namespace

void CRowIterator::TellControl(int32_t nRow) noexcept {
  if (m_nFlags & kKeepControlRow) return;
  if (IRowControl* pControl = m_pEnumerator->pControl()) pControl->SetCurrentRow(nRow);
}

int32_t CRowIterator::nStep(bool bFound, int32_t nRow, int32_t nEndCode) noexcept {
  if (!bFound) {
    Close(nEndCode);
    return kStepOver;
  }
  TellControl(nRow);
  return kStepElement;
}

int32_t CRowIterator::bNext() noexcept {
  if (!m_pEnumerator) return kStepOver;
  int32_t nRow = kNoRow;
  const bool bFound = m_pEnumerator->bNext(&nRow);
  return nStep(bFound, nRow, kEndedCode);
}

int32_t CRowIterator::bFirst() noexcept {
  if (!m_pEnumerator) return kStepOver;
  TellControl(kNoRow);
  int32_t nRow = kNoRow;
  const bool bFound = m_pEnumerator->bFirst(&nRow);
  return nStep(bFound, nRow, kEmptyCode);
}

int32_t CRowIterator::nCount(int32_t nDefault) noexcept {
  // A closed iterator answers nDefault even with the flag set.
  return m_pEnumerator && (m_nFlags & kCountOneMore) ? m_pEnumerator->nCount() + 1 : nDefault;
}

bool CRowIterator::bCurrent(int32_t nPosition, CStackEntry* pOut) noexcept {
  if (!m_pEnumerator || !pOut) return false;
  pOut->SetInt32(m_pEnumerator->nValueAt(nPosition));
  return true;
}

void CRowIterator::Close(int32_t nCode) noexcept {
  if (!m_pEnumerator) return;
  if (nCode != 0) m_pEnumerator->Finish(nCode);
  TellControl(kNoRow);
  // The control is reached through the enumerator, so it must be released before Destroy;
  // kKeepControlRow does not skip this release.
  if (IRowControl* pControl = m_pEnumerator->pControl()) pControl->Release();
  m_pEnumerator->Destroy();
  // The destructor calls Close again; the null keeps the control and the enumerator from being
  // given up twice.
  m_pEnumerator = nullptr;
}

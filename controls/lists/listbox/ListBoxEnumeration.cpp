/*
 * Walks the list's rows one at a time, by index over the rows in memory or record by record when
 * the list is browsing. Beginning a walk while another runs parks the running one on a stack, and
 * ending the inner walk brings it back, so each successful begin needs its own end. A browsing
 * walk holds a record and a saved file position until ReleaseWalk gives them up.
 */
#include "controls/lists/content/ListRow.h"
#include "controls/lists/listbox/ListBox.h"

void CListBox::SetEnumerationRow(int32_t row) noexcept {
  enumeration_.row = row;
  totalHeightValid_ = false;
}

void CListBox::ReleaseWalk(SEnumeration& walk) noexcept {
  if (walk.record) walk.record->Release();
  content_.GiveBackPosition(walk.position);
  walk = {};
}

bool CListBox::bSuspendEnumeration() noexcept {
  try {
    suspendedEnumerations_.push_back(enumeration_);
    // The stacked copy now owns the record and the saved position, so the current walk is reset
    // without releasing them.
    enumeration_ = {};
    return true;
  } catch (...) {
    // Without memory the running walk ends instead of waiting.
    ReleaseWalk(enumeration_);
    return false;
  }
}

void CListBox::ResumeEnumeration() noexcept {
  if (suspendedEnumerations_.empty()) return;
  // Overwrites the current walk without releasing it; EndEnumeration and the refusal in
  // BeginEnumeration release theirs first.
  enumeration_ = suspendedEnumerations_.back();
  suspendedEnumerations_.pop_back();
  totalHeightValid_ = false;
}

bool CListBox::BeginEnumeration() noexcept {
  const bool suspended = enumeration_.row != -1 && bSuspendEnumeration();
  const auto refuse = [&] {
    ReleaseWalk(enumeration_);
    if (suspended) ResumeEnumeration();
    return false;
  };
  if (bBrowsing()) {
    if (linkedFile.empty()) return refuse();
    enumeration_.position = content_.nSaveFilePosition();
    enumeration_.record = content_.pWalkRecord(nullptr, false);
    if (!enumeration_.record) return refuse();
  } else if (rows_.empty()) {
    return refuse();
  }
  SetEnumerationRow(0);
  return true;
}

bool CListBox::bNextEnumeratedRow() noexcept {
  if (enumeration_.row < 0) return false;
  if (bBrowsing()) {
    // The held record is the starting point for the next, so it is released only once the next is
    // in hand. At the end the walk stays on its last row.
    CListRow* next = content_.pWalkRecord(enumeration_.record, false);
    if (!next) return false;
    enumeration_.record->Release();
    enumeration_.record = next;
  } else if (enumeration_.row + 1 >= int32_t(rows_.size())) {
    return false;
  }
  SetEnumerationRow(enumeration_.row + 1);
  return true;
}

bool CListBox::bPreviousEnumeratedRow() noexcept {
  if (enumeration_.row <= 0) return false;
  if (bBrowsing()) {
    CListRow* previous = content_.pWalkRecord(enumeration_.record, true);
    if (!previous) return false;
    enumeration_.record->Release();
    enumeration_.record = previous;
  }
  SetEnumerationRow(enumeration_.row - 1);
  return true;
}

void CListBox::EndEnumeration() noexcept {
  if (enumeration_.row == -1) return;
  ReleaseWalk(enumeration_);
  SetEnumerationRow(-1);
  ResumeEnumeration();
}

bool CListBox::nEnumerationStep(int32_t kind) noexcept {
  switch (kind) {
    case kEnumerateBegin: return BeginEnumeration();
    case kEnumerateNext: return bNextEnumeratedRow();
    case kEnumeratePrevious: return bPreviousEnumeratedRow();
    case kEnumerateEnd: EndEnumeration(); return true;
    case kEnumerateKindStep: return bKindEnumerationStep();
    default: return false;
  }
}

// Null when the walk holds no record. The text belongs to that record, so the pointer must not be
// kept across a step or the end.
const std::u16string* CListBox::pszWalkedRecordText() const noexcept {
  return enumeration_.record ? &enumeration_.record->itemData : nullptr;
}

void CListBox::SetExplicitRow(int32_t row) noexcept {
  explicitRow_ = row;
  // With the walk at row 4, asking for 4 clears the flag and asking for 6 sets it.
  explicitRowSet_ = row != -1 && row != enumeration_.row;
  if (explicitRowSet_ && bBrowsing() && content_.nCacheIndex(nContentRow(row)) < 0)
    content_.bGoToRowAndRestore(nContentRow(row));
}

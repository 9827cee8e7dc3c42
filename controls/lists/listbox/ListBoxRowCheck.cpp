// Whether a row exists, with the error that names a row that does not.
#include "common/errors/CXError.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"

// A browsing list's row is valid when it is a special row, the walked row
// or the extra first row, or when the content model holds its record
// or can position on it (kCheckNoLoad positions nothing): 0 valid, 1 not
// valid, -1 left to the row count.
int32_t CListBox::nCheckBrowsedRow(int32_t row, int32_t kind, CXError* error) noexcept {
  if ((row != -1 && row == enumeration_.row) || (extraFirstRow && row == 0) || bIsSpecialRow(row)) return 0;
  const int32_t contentRow = nContentRow(row);
  if (content_.pGetRow(contentRow)) return 0;
  if (kind == kCheckNoLoad) return 1;
  if (row >= 0 && row < nGetRowCount() && content_.bGoToRowAndRestore(contentRow)) return 0;
  if (kind == kCheckRowNumber) return -1;
  RaiseControlsError(error, kErrRowWithoutRecord, row + 1, pszGetName());
  return 1;
}

bool CListBox::bCheckRow(int32_t row, int32_t kind, CXError* error) noexcept {
  // A row past those a running fill or count has reached is waited for.
  if (kind != kCheckNoLoad && row >= nGetRowCount()) LoadRowsUpTo(row);
  if (bBrowsing()) {
    if (const int32_t browsed = nCheckBrowsedRow(row, kind, error); browsed >= 0) return browsed == 0;
  }
  const int32_t count = nGetRowCount();
  if (row >= 0 && row < count) return true;
  if (count == 0) RaiseControlsError(error, kErrEmptyList, row + 1, pszGetName());
  else if (kind != kCheckNoLoad)
    RaiseControlsError(error, kind == kCheckReportAll ? kErrNoSuchElement : kErrNoSuchRow, row + 1, pszGetName(), count);
  return false;
}

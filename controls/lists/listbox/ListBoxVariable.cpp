// A list box showing the elements of a language variable: the variable is
// found by its name from the field's code context when the list is filled,
// and a failure is reported with the variable's and the field's names. Its
// filter procedure runs with that context too.
#include <algorithm>

#include "common/errors/CXError.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/lists/source/MachineListVariable.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/events/ExecContext.h"

bool CListBox::bHasCodeContext() noexcept { return pCodeContextOf(this) != nullptr; }

IListVariable* CListBox::pFindVariable(const std::u16string& name, uint32_t* error) noexcept {
  CXError machineError;
  CMachineListVariable* variable = CMachineListVariable::pFind(pCodeContextOf(this), name, &machineError);
  if (!variable) {
    if (machineError.bIsError()) SetPendingErrorCopy(&machineError);
    if (error) *error = CListContent::kErrVariableNotFound;
  }
  return variable;
}

// No more than the list can hold.
void CListBox::ReserveItems(int32_t count) noexcept {
  try {
    rows_.reserve(rows_.size() + size_t(std::clamp(count, 0, nMaximumRows())));
  } catch (...) {
    // The rows grow one by one instead.
  }
}

void CListBox::ReportBindError(uint32_t error) noexcept {
  if (error == kErrVariableNotIterable || error == kErrNoMemberRows)
    SetPendingError(error, content_.VariableName().c_str(), pszReportName());
  else if (error == kErrNoBrowseProcedure)
    SetPendingError(error, pszReportName());
}

const char16_t* CListBox::pszReportName() noexcept { return owningCombo ? owningCombo->pszGetName() : pszGetName(); }

bool CListBox::bRunFilterProcedure(CTypedValue* result) noexcept {
  void* context = pCodeContextOf(this);
  if (!context) return false;
  exec_context::SetResultReceiver(context, result);
  CXError error;
  RunEventCode(CListContent::kFilterEvent, this, context, 0, &error);
  exec_context::SetResultReceiver(context, nullptr);
  return !error.bIsError();
}

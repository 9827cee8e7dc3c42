// The field's error report and its bindings check.
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/fields/Field.h"

namespace {

constexpr uint32_t kErrFieldCall = 10419;
constexpr uint32_t kErrNotReported = 70420;
constexpr uint32_t kErrValueRefused = 5898;

}  // namespace

void CField::ReportError(CXError* error) noexcept {
  if (!error || !error->bIsError() || (byFlags2 & kFlag2Reporting)) return;
  byFlags2 |= kFlag2Reporting;
  SetPendingErrorCopy(error);
  byFlags2 &= uint8_t(~kFlag2Reporting);
}

void CField::ReportErrorMessage(CXError* error) noexcept {
  if (!error || uint32_t(error->nCode) == kErrNotReported) return;
  CXError report;
  RaiseControlsError(&report, kErrFieldCall, pszReportName());
  report.AddInnerError(error, false, false);
  ReportError(&report);
}

bool CField::bCheckBindings(CXError* error) noexcept {
  if (pszAlias.empty() || !pValueChecker || pValueChecker->bAccepts(Value)) return true;
  // The code is the data binding's own, outside the library's table: the
  // message is the field's name.
  if (error) {
    error->Reset();
    error->nCode = int32_t(kErrValueRefused);
    error->nLevel = kErrorLevelError;
    error->AppendMessage(pszGetName());
  }
  return false;
}

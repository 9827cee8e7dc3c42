#include "reports/engine/language/ReportFunctions.h"

#include <cfloat>
#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "reports/engine/component/ReportErrors.h"
#include "reports/engine/job/PrintJob.h"
#include "reports/engine/layout/ReportLayout.h"
#include "reports/engine/manager/ReportManager.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/elements/ElementCallRecords.h"

namespace reports {

namespace {

constexpr int32_t kNoJobState = -1;
constexpr size_t kFixedDateDigits = 17;

CReportManager* ManagerOf(CComponentBase* library) noexcept { return static_cast<CReportManager*>(library); }

CXError* ErrorOf(CComponentBase* library) noexcept { return library ? library->pGetError() : nullptr; }

void Return(CElementCallRecord* call, const void* value, uint32_t code) noexcept {
  IExecContext* context = call ? call->pContext : nullptr;
  if (context) context->SetStackValue(call->nArgCount, value, code);
}

void ReturnInteger(CElementCallRecord* call, int32_t value) noexcept { Return(call, &value, kTypeInt32); }

void ReturnBoolean(CElementCallRecord* call, bool value) noexcept {
  const int32_t stored = value ? 1 : 0;
  Return(call, &stored, kTypeBoolean);
}

void ReturnText(CElementCallRecord* call, const std::u16string& text) noexcept {
  CRefString result;
  result.nAssignWide(text.data(), int32_t(text.size()));
  Return(call, &result, kTypeString);
}

const char16_t* TextArgument(void** arguments, uint32_t i) noexcept {
  const char16_t* text = nullptr;
  if (arguments && arguments[i]) std::memcpy(&text, arguments[i], sizeof text);
  return text ? text : u"";
}

// 0: prints a report by name; its result value (empty when nothing was
// printed).
void PrintReportHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  CReportManager* manager = ManagerOf(library);
  CTypedValue result;
  const std::u16string name = TextArgument(arguments, 0);
  if (manager && !manager->PrintReport(call ? call->pContext : nullptr, name, &result)) {
    if (CXError* error = ErrorOf(library)) error->SetInfoItem(27, name.c_str());
  }
  Return(call, &result, kTypeVariant);
}

CPrintJob* JobOf(CComponentBase* library) noexcept {
  CReportManager* manager = ManagerOf(library);
  return manager ? manager->pPrintJob() : nullptr;
}

// The layout of the report being printed; null without a job or when the
// job is stopped.
CReportLayout* LayoutOf(CComponentBase* library) noexcept {
  CPrintJob* job = JobOf(library);
  return job && !job->stopped ? job->pCurrentLayout() : nullptr;
}

// 1: ends the current page; 210040 without a job, a current layout, or
// with a document neither starting nor printing.
void PageBreakHandler(CElementCallRecord*, CComponentBase* library, void**) {
  CPrintJob* job = JobOf(library);
  CReportLayout* layout = job ? job->pCurrentLayout() : nullptr;
  if (!layout || (job->state != 0 && job->state != 1)) {
    RaiseReportError(ErrorOf(library), kErrNoPrintJob);
    return;
  }
  if (!job->stopped && !job->unpaged) layout->BreakPage(false);
}

// 3: prints a block of the current report by name.
void PrintBlockHandler(CElementCallRecord*, CComponentBase* library, void** arguments) {
  if (CReportLayout* layout = LayoutOf(library)) layout->PrintBlockByName(TextArgument(arguments, 0), ErrorOf(library));
}

// 10 and 11: the filler block to the bottom of the page, or of a height.
void FillPageHandler(CElementCallRecord*, CComponentBase* library, void**) {
  if (CReportLayout* layout = LayoutOf(library)) layout->PrintFiller(-1, ErrorOf(library));
}

void PrintFillerHandler(CElementCallRecord*, CComponentBase* library, void** arguments) {
  double height = 0;
  if (arguments && arguments[0]) std::memcpy(&height, arguments[0], sizeof height);
  if (CReportLayout* layout = LayoutOf(library)) layout->PrintFiller(height, ErrorOf(library));
}

// 6: the print job's state word; -1 without a job.
void PrintStateHandler(CElementCallRecord* call, CComponentBase* library, void**) {
  const CPrintJob* job = JobOf(library);
  ReturnInteger(call, job ? job->state : kNoJobState);
}

// 7: the height left on the page; 0 without a job.
void HeightLeftHandler(CElementCallRecord* call, CComponentBase* library, void**) {
  const CPrintJob* job = JobOf(library);
  const double left = job ? job->heightLeft : 0;
  Return(call, &left, kTypeReal64);
}

// 9: the names of the job's reports, tab-separated; empty without a job.
void ReportNamesHandler(CElementCallRecord* call, CComponentBase* library, void**) {
  std::u16string names;
  if (const CPrintJob* job = JobOf(library))
    for (const std::u16string& name : job->ReportNames()) names += (names.empty() ? u"" : u"\t") + name;
  ReturnText(call, names);
}

// 20: always true.
void PrinterReadyHandler(CElementCallRecord* call, CComponentBase*, void**) { ReturnBoolean(call, true); }

// 22: the current column; -1 with 210082 without a job.
void ColumnNumberHandler(CElementCallRecord* call, CComponentBase* library, void**) {
  RaiseReportError(ErrorOf(library), kErrNoColumn);
  ReturnInteger(call, -1);
}

// Functions that need a report being printed: without a job each raises
// its error (none for those that then do nothing).
template <uint32_t Error>
void NeedsJobHandler(CElementCallRecord*, CComponentBase* library, void**) {
  if (Error) RaiseReportError(ErrorOf(library), Error);
}

// 30: sets the fixed print date (digits padded with 0 to 17), or clears it.
void FixedPrintDateHandler(CElementCallRecord*, CComponentBase* library, void** arguments) {
  CReportManager* manager = ManagerOf(library);
  if (!manager) return;
  std::u16string text = TextArgument(arguments, 0);
  if (text.empty()) {
    manager->SetFixedPrintDate({});
    return;
  }
  if (text.size() <= 16) text.resize(kFixedDateDigits, u'0');
  manager->SetFixedPrintDate(nParseDateTimeText(text) == 0 ? text : std::u16string());
}

}  // namespace

ReportFunctionHandler pReportHandler(uint32_t index, uint32_t) noexcept {
  switch (index) {
    case 0: return PrintReportHandler;
    case 1: return PageBreakHandler;
    case 3: return PrintBlockHandler;
    case 10: return FillPageHandler;
    case 11: return PrintFillerHandler;
    case 2: case 8: case 13: case 35: return NeedsJobHandler<0>;
    case 5: return NeedsJobHandler<kErrNoCurrentReport>;
    case 6: return PrintStateHandler;
    case 7: return HeightLeftHandler;
    case 9: return ReportNamesHandler;
    case 14: case 16: return NeedsJobHandler<kErrNoCurrentDefinition>;
    case 20: return PrinterReadyHandler;
    case 22: return ColumnNumberHandler;
    case 23: return NeedsJobHandler<kErrNextColumn>;
    case 30: return FixedPrintDateHandler;
    default: return nullptr;
  }
}

}  // namespace reports

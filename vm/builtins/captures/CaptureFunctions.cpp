/*
 * Passes the language's capture calls on to the process's virtual machine and brings failures back
 * as the library's call error. Handlers with a file name get it through Template, while the
 * snapshot takes only the calling context. A failed dump is copied as the machine reports it; a
 * failed diagnostic report or snapshot goes through ReportNonFatal, which lowers it to a warning.
 * CaptureFamily hands out the tables that tie element numbers to names and handlers.
 */
#include "vm/builtins/captures/CaptureFunctions.h"

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

enum : uint32_t { kDumpToFile = 223, kReportToFile = 229, kTakeSnapshot = 230, kMemoryReportToFile = 231 };

// The dump the program asks for: the whole program state.
constexpr uint32_t kProgramDumpMode = 1;

// The file name given, else the empty template (the machine's default name).
const char16_t* Template(const SBuiltinCall& call, void* const* arguments) noexcept {
  // The argument array is read only when an argument was given, since the "-:" syntax declares
  // none.
  const CRefString* name = call.nArgCount > 0 ? pTextArgument(arguments, 0) : nullptr;
  return pszOrEmpty(name);
}

void DumpToFile(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CVM* vm = CVM::pGet();
  // Without a machine the call ends silently, with no error set.
  if (!vm || vm->bSaveDump(Template(*call, arguments), call->pContext, kProgramDumpMode, nullptr)) return;
  if (CXError* error = pCallError(library)) error->CopyFrom(vm->Error());
}

void MemoryReportToFile(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  if (CVM* vm = CVM::pGet()) vm->bSaveMemoryState(Template(*call, arguments), call->pContext, pCallError(library));
}

// The failures of the diagnostic captures do not stop the program.
void ReportNonFatal(CComponentBase* library, const CXError& failure) noexcept {
  CXError* error = pCallError(library);
  if (!error) return;
  error->CopyFrom(failure);
  // Set after the copy, so the warning level holds whatever level the failure carried.
  error->nLevel = kErrorLevelWarning;
}

void ReportToFile(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CVM* vm = CVM::pGet();
  CXError failure;
  // The failure is gathered in a local error first, so the call error is touched only when the
  // report fails.
  if (vm && !vm->bWriteDiagnosticReport(Template(*call, arguments), &failure)) ReportNonFatal(library, failure);
}

void TakeSnapshot(SBuiltinCall* call, CComponentBase* library, void**) {
  CVM* vm = CVM::pGet();
  CXError failure;
  if (vm && !vm->bTakeSnapshot(call->pContext, &failure)) ReportNonFatal(library, failure);
}

const SBuiltinNameRow kNames[] = {
    {kDumpToFile, u"DumpProgramme", u"ProgramDump"},
    {kMemoryReportToFile, u"EtatMémoire", u"MemoryReport"},
    {kReportToFile, u"RapportDiagnostic", u"DiagnosticReport"},
    {kTakeSnapshot, u"InstantanéDiagnostic", u"DiagnosticSnapshot"},
};

const SBuiltinSyntaxRow kSyntaxes[] = {
    {kDumpToFile, "-:", &DumpToFile},
    {kDumpToFile, "-:t", &DumpToFile},
    {kMemoryReportToFile, "-:", &MemoryReportToFile},
    {kMemoryReportToFile, "-:t", &MemoryReportToFile},
    {kReportToFile, "-:", &ReportToFile},
    {kReportToFile, "-:t", &ReportToFile},
    {kTakeSnapshot, "-:", &TakeSnapshot},
};

}  // namespace

SBuiltinFamily CaptureFamily() noexcept { return {kNames, kSyntaxes}; }

#include "vm/builtins/captures/CaptureFunctions.h"

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

enum : uint32_t { kDumpToFile = 223, kMemoryReportToFile = 231 };

// The dump the program asks for: the whole program state.
constexpr uint32_t kProgramDumpMode = 1;

// The file name given, else the empty template (the machine's default name).
const char16_t* Template(const SBuiltinCall& call, void* const* arguments) noexcept {
  const CRefString* name = call.nArgCount > 0 ? pTextArgument(arguments, 0) : nullptr;
  return name && name->pszGet() ? name->pszGet() : u"";
}

void DumpToFile(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CVM* vm = CVM::pGet();
  if (!vm || vm->bSaveDump(Template(*call, arguments), call->pContext, kProgramDumpMode, nullptr)) return;
  if (CXError* error = pCallError(library)) error->CopyFrom(vm->Error());
}

void MemoryReportToFile(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  if (CVM* vm = CVM::pGet()) vm->bSaveMemoryState(Template(*call, arguments), call->pContext, pCallError(library));
}

const SBuiltinNameRow kNames[] = {
    {kDumpToFile, u"DumpProgramme", u"ProgramDump"},
    {kMemoryReportToFile, u"EtatMémoire", u"MemoryReport"},
};

const SBuiltinSyntaxRow kSyntaxes[] = {
    {kDumpToFile, "-:", &DumpToFile},
    {kDumpToFile, "-:t", &DumpToFile},
    {kMemoryReportToFile, "-:", &MemoryReportToFile},
    {kMemoryReportToFile, "-:t", &MemoryReportToFile},
};

}  // namespace

SBuiltinFamily CaptureFamily() noexcept { return {kNames, kSyntaxes}; }

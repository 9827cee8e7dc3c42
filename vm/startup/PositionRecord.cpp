#include "vm/startup/PositionRecord.h"

#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

// Positions reported while no machine object exists (code run before the
// machine is made, or after it ended).
CReportedWarnings& WarningsWithoutMachine() noexcept {
  static CReportedWarnings warnings;
  return warnings;
}

}  // namespace

bool bFirstAtPosition(const void* pBlock, uint32_t nCode, int32_t nLine, bool bRecord) noexcept {
  if (CVM* vm = CVM::pGet()) return vm->bNoteWarningOnce(pBlock, nCode, nLine, bRecord);
  return WarningsWithoutMachine().bNoteOnce(pBlock, nCode, nLine, bRecord);
}

void InstallPositionRecord() noexcept { InterpreterHooks().bFirstAtPosition = bFirstAtPosition; }

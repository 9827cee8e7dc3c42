#include "vm/startup/PositionRecord.h"

#include "vm/Source/InterpreterHooks.h"
#include "vm/startup/library/VirtualMachine.h"

bool bFirstAtPosition(const void* pBlock, uint32_t nCode, int32_t nLine, bool bRecord) noexcept {
  CVM* vm = CVM::pGet();
  return !vm || vm->bNoteWarningOnce(pBlock, nCode, nLine, bRecord);
}

void InstallPositionRecord() noexcept { InterpreterHooks().bFirstAtPosition = bFirstAtPosition; }

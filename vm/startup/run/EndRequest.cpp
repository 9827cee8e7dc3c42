// The end request: records that the program ends, with which value and
// message, and whether it starts again after the teardown.
#include "vm/startup/library/VirtualMachine.h"

void CVM::EndProgram(const char16_t* message, uint32_t endValue, bool restart) noexcept {
  bRestartRequested = restart;
  if (bEnding) return;
  bEnding = true;
  nEndValue = endValue;
  try {
    endMessage = message ? message : u"";
  } catch (...) {
    endMessage.clear();
  }
}

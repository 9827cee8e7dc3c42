#include "vm/Source/InterpreterHooks.h"

#include <atomic>

namespace {

std::atomic<bool> gbEnded{false};
std::atomic<uint32_t> gnExitValue{0};

void RecordEnd(uint32_t nExitValue) noexcept {
  gnExitValue.store(nExitValue);
  gbEnded.store(true);
}

int nShowNothing(CExecContext*, CXError*, bool, bool) noexcept { return 1; }

SInterpreterHooks gServices{RecordEnd, nShowNothing, nullptr, nullptr, false, false, 2,
                            false,     false,        nullptr, nullptr, nullptr, nullptr};

}  // namespace

SInterpreterHooks& InterpreterHooks() noexcept { return gServices; }

bool bProgramEnded(uint32_t* pnExitValue) noexcept {
  if (pnExitValue) *pnExitValue = gnExitValue.load();
  return gbEnded.load();
}

void ResetProgramEnd() noexcept {
  gbEnded.store(false);
  gnExitValue.store(0);
}

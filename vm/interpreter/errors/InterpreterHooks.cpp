#include "vm/interpreter/errors/InterpreterHooks.h"

#include <atomic>

namespace {

std::atomic<bool> gbEnded{false};
std::atomic<uint32_t> gnExitValue{0};

void RecordEnd(uint32_t nExitValue) noexcept {
  gnExitValue.store(nExitValue);
  gbEnded.store(true);
}

int nShowNothing(CExecContext*, CXError*, bool, bool) noexcept { return 1; }

// Until the start-up code installs its services the end is only recorded,
// nothing is shown and the conditional-code mask has its initial value.
constexpr SInterpreterHooks MakeDefaults() noexcept {
  SInterpreterHooks hooks{};
  hooks.EndProgram = RecordEnd;
  hooks.nShowFatalError = nShowNothing;
  hooks.nConditionalCodeMask = 2;
  return hooks;
}

constinit SInterpreterHooks gServices = MakeDefaults();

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

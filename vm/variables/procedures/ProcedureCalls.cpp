/*
 * Keeps the one process-wide pointer to the interpreter's call interface, exchanged and read
 * atomically, never deleted here.
 */
#include "vm/variables/procedures/ProcedureCalls.h"

#include <atomic>

namespace {
std::atomic<IProcedureCalls*> gpCalls{nullptr};
}  // namespace

IProcedureCalls* SetProcedureCalls(IProcedureCalls* pCalls) noexcept { return gpCalls.exchange(pCalls); }
IProcedureCalls* pProcedureCalls() noexcept { return gpCalls.load(); }

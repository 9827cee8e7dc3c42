#include "vm/variables/procedures/ProcedureCalls.h"

#include <atomic>

namespace {
std::atomic<IProcedureCalls*> gpCalls{nullptr};
}  // namespace

void SetProcedureCalls(IProcedureCalls* pCalls) noexcept { gpCalls.store(pCalls); }
IProcedureCalls* pProcedureCalls() noexcept { return gpCalls.load(); }

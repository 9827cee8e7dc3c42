/*
 * Holds the process-wide host pointer and the default answers used while no real host is
 * installed. Callers fetch the host through ContextTableHost and call it without a null test,
 * because the pointer starts at a static absent host and goes back to it when null is installed. A
 * real host overrides just the operations it supports and inherits the neutral answers for the
 * others.
 */
#include "vm/interpreter/contexttable/ContextTableHost.h"

#include <atomic>

#include "vm/interpreter/procedures/ResolveScopes.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Overrides nothing, so each call lands in the defaults below.
class CAbsentHost final : public IContextTableHost {};

CAbsentHost g_absentHost;
// Atomic because installing and reading may happen on different threads.
std::atomic<IContextTableHost*> g_pHost{&g_absentHost};

}  // namespace

uintptr_t IContextTableHost::nMachineOperation(uint32_t, const uintptr_t*, uint32_t) noexcept { return 0; }
uintptr_t IContextTableHost::nControlGateOperation(uint32_t, uintptr_t, uintptr_t) noexcept { return 0; }
void* IContextTableHost::pOpenLibraryElement(const char16_t*, uint32_t, uint32_t, uintptr_t, uintptr_t) noexcept {
  return nullptr;
}
void* IContextTableHost::pOpenLibraryByDescription(const char16_t*, uint32_t) noexcept { return nullptr; }
void* IContextTableHost::pOpenLibraryByNumber(uint32_t, uint32_t) noexcept { return nullptr; }
// Clears the out pointer so that a caller testing it instead of the result also sees no element;
// the error object is left untouched.
uintptr_t IContextTableHost::nOpenLibraryByName(const char16_t*, uint32_t, void** ppOut, CXError*, uint32_t) noexcept {
  if (ppOut) *ppOut = nullptr;
  return 0;
}
void* IContextTableHost::pComponentObject(uint32_t) noexcept { return nullptr; }
uintptr_t IContextTableHost::nThreadRecordOperation2(SThreadRecord*, uintptr_t, uintptr_t) noexcept { return 0; }
uintptr_t IContextTableHost::nThreadRecordOperation16(SThreadRecord*, const uintptr_t (&)[5]) noexcept { return 0; }
uintptr_t IContextTableHost::nThreadRecordOperation22(SThreadRecord*, uint32_t, CStackEntry*) noexcept { return 0; }
uintptr_t IContextTableHost::nCodeInstanceAnswer(CRunningCode*, uintptr_t) noexcept { return 0; }
uint32_t IContextTableHost::nProjectObjectNumber(const SProjectLink*) noexcept { return 0; }
void* IContextTableHost::pProjectElement(const SProjectLink*, const char16_t*, CXError*) noexcept { return nullptr; }
uintptr_t IContextTableHost::nElementRequest(const SProjectLink*, void*, CXError*) noexcept { return 0; }
// On false the out record is not filled, so its fields must not be read.
bool IContextTableHost::bElementRecord(const SProjectLink*, uint32_t, uint32_t, SScopeElementInfo*) noexcept {
  return false;
}
void* IContextTableHost::pScopeObjectPart(const SProjectLink*, uint32_t, uint32_t) noexcept { return nullptr; }
void* IContextTableHost::pProjectItem(const SProjectLink*, uintptr_t) noexcept { return nullptr; }
uint32_t IContextTableHost::nLibraryCount(const SProjectLink*) noexcept { return 0; }
const char16_t* IContextTableHost::pszLibraryName(const SProjectLink*, uint32_t) noexcept { return nullptr; }
uintptr_t IContextTableHost::nLibraryOperation16(const SProjectLink*, uint32_t) noexcept { return 0; }
// Unlike the other defaults this one reports an error, since its contract promises one with every
// null result. A null name is reported as an empty text.
CCodeStore* IContextTableHost::pFindLibraryByName(const SProjectLink*, const char16_t* pszName, CXError* pError) noexcept {
  SetVmError(pError, kErrNoLibraryOfName, pszName ? pszName : u"");
  return nullptr;
}

// Only the address is kept and nothing is deleted here, so the host must outlive every later call
// made through it.
void InstallContextTableHost(IContextTableHost* pHost) noexcept { g_pHost = pHost ? pHost : &g_absentHost; }

// The acquire load pairs with the store in InstallContextTableHost, so a thread that sees a new
// host also sees everything written to it before it was installed. A reference kept by a caller
// does not follow a later install.
IContextTableHost& ContextTableHost() noexcept { return *g_pHost.load(std::memory_order_acquire); }

/*
 * Holds the single process-wide pointer to the interpreter's services and supplies fallback bodies
 * for the services a host may leave out. The path fallbacks fail with an error naming the path,
 * the comparison ones fail without setting one, and the search memory is absent.
 */
#include <atomic>

#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {
// Null until a host is installed; not owned, so the host must outlive its use.
std::atomic<ICollectionHost*> g_pHost{nullptr};
}

// The release store pairs with the acquire load below, so a reader that sees the host also sees it
// fully built.
void SetCollectionHost(ICollectionHost* pHost) noexcept { g_pHost.store(pHost, std::memory_order_release); }

ICollectionHost* pCollectionHost() noexcept { return g_pHost.load(std::memory_order_acquire); }

bool ICollectionHost::bMemberPathType(const CValueType&, const char16_t* pszPath, CValueType*,
                                      CXError* pError) noexcept {
  SetVmError(pError, kErrMemberNotFound, pszPath ? pszPath : u"");
  return false;
}

bool ICollectionHost::bReadMemberPath(CInstance*, const char16_t* pszPath, CStackEntry*, CExecContext*,
                                      CXError* pError) noexcept {
  SetVmError(pError, kErrMemberNotFound, pszPath ? pszPath : u"");
  return false;
}

bool ICollectionHost::bCallComparison(void*, CInstance*, CInstance*, CStackEntry*, CExecContext*, CXError*) noexcept {
  return false;
}

bool ICollectionHost::bCallComparisonOnValues(void*, CStackEntry&, CStackEntry&, CStackEntry*, CExecContext*,
                                              CXError*) noexcept {
  return false;
}

int32_t* ICollectionHost::pFindSearchMemory(uintptr_t, CExecContext*) noexcept { return nullptr; }

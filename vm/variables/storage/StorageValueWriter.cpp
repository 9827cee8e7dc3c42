#include "vm/variables/storage/StorageValueWriter.h"

#include <new>

#include "common/errors/CXError.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// When no error object can be allocated: a shared one that reports the lack
// of memory, kept alive by its own reference, so that a failure never reads
// as success.
CXError* pSharedNoMemoryError() {
  static CXError* const pShared = [] {
    static CXError shared;
    SetVmError(&shared, kErrNoMemory);
    return &shared;
  }();
  pShared->AddRef();
  return pShared;
}

}  // namespace

CXError* pNewStreamFullError() noexcept {
  auto* pError = new (std::nothrow) CXError();
  if (!pError) return pSharedNoMemoryError();
  SetVmError(pError, kErrNoMemory);
  return pError;
}

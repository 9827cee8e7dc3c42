#include "vm/variables/storage/StorageValueWriter.h"

#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/variables/model/VariableErrors.h"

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

template <class Fill>
CXError* pNewError(Fill fill) {
  auto* pError = new (std::nothrow) CXError();
  if (!pError) return pSharedNoMemoryError();
  fill(pError);
  return pError;
}

}  // namespace

CXError* pNewStreamFullError() noexcept {
  return pNewError([](CXError* pError) { SetVmError(pError, kErrNoMemory); });
}

CXError* WriteValueWithType(CBinaryStream& stream, const void* pStorage, const CValueType& type,
                            IValueTypeContext* pContext) noexcept {
  CTypedValue value;
  const int nConverted = ConvertStorageToTypedValue(pStorage, type, &value);
  if (nConverted == kResultOk && type.Write(stream, 0, pContext) && value.WriteToStream(stream)) return nullptr;
  if (nConverted != kResultNotSupported) return pNewStreamFullError();
  return pNewError([&](CXError* pError) { ReportConversionFailure(pError, type.nCode(), kTypeEmpty); });
}

#pragma once
// Runs an operation of a data source for a caller that takes no
// exception: an engine error is copied into the caller's error object
// (when given; not onto itself), a memory failure and any other failure
// become their engine errors there, and the answer is then the empty one.
#include <new>

#include "common/errors/CXError.h"
#include "database/component/DatabaseModule.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/EngineError.h"

template <typename Call>
auto Guarded(CXError* error, Call call) noexcept -> decltype(call()) {
  try {
    return call();
  } catch (const _CXErrorModule7& raised) {
    if (error && error != &raised.Error()) error->CopyFrom(raised.Error());
  } catch (const std::bad_alloc&) {
    if (error) error->SetError(DatabaseModuleInfo(), kErrMemory);
  } catch (...) {
    if (error) error->SetError(DatabaseModuleInfo(), kErrInternalFailure);
  }
  return {};
}

// The same for the non-throwing entry points of the data sources: the
// error takes the number the language sees, and a failure that is no
// engine error names the entry's place in the base's module.
template <typename Call>
auto GuardedEntry(CXError* error, uint32_t location, Call call) noexcept -> decltype(call()) {
  constexpr uint32_t kModuleDataSourceBase = 27;
  try {
    return call();
  } catch (const _CXErrorModule7& raised) {
    if (!error) return {};
    if (error != &raised.Error()) error->CopyFrom(raised.Error());
    nFixPublicErrorCode(*error);
  } catch (const std::bad_alloc&) {
    SetInternalError(error, kModuleDataSourceBase, location, kErrMemory);
  } catch (...) {
    SetInternalError(error, kModuleDataSourceBase, location, kErrInternalFailure);
  }
  return {};
}
